#pragma once
#include <QDialog>
#include <array>

#include "editor/instruments/envelope_editor.h"

class QLabel;
class QGridLayout;
class QSlider;

namespace vantor {

class CEnvelopePanel;
class Song;

// The modal "Envelope Editor" of `currentInstrument`: the amplitude and filter envelopes with their
// panels redrawn while a slider moves, cutoff, Q, envelope amount and filter mode.
class CEnvelopeEditorDlg final : public QDialog {
    Q_OBJECT
public:
    CEnvelopeEditorDlg(Song& song, QWidget* parent);
    EnvelopeEditor& model() { return model_; }
    QSlider& slider(EnvelopeControl control) { return *sliders_[static_cast<size_t>(control)]; }
    CEnvelopePanel& amplitudePanel() { return *amplitude_; }
    CEnvelopePanel& filterPanel() { return *filter_; }

private:
    QWidget* envelopeGroup(const char* title, CEnvelopePanel* panel, EnvelopeControl first);
    void addSlider(QGridLayout& grid, int row, const char* caption, EnvelopeControl control);
    void changed(EnvelopeControl control, int value);

    EnvelopeEditor model_;
    bool ready_ = false;
    CEnvelopePanel* amplitude_ = nullptr;
    CEnvelopePanel* filter_ = nullptr;
    std::array<QSlider*, ENVELOPE_CONTROLS> sliders_{};
    std::array<QLabel*, ENVELOPE_CONTROLS> texts_{};
};

} // namespace vantor
