#pragma once
#include <QDialog>

#include "editor/instruments/instrument_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace vantor {

class Song;

// The modeless "Instrument Editor": the current instrument and its layer, every change written
// through the model. Created hidden with the main window. User-interface thread.
class CInstrumentEditorDlg final : public QDialog {
    Q_OBJECT
public:
    CInstrumentEditorDlg(Song& song, QWidget* parent);

    // Shows the song's current instrument and layer anew.
    void refresh();
    InstrumentEditor& model() { return model_; }

signals:
    // The instrument chosen or its name changed: the main window's instrument list shows it anew.
    void instrumentListChanged();

private:
    QWidget* buildInstrumentGroup();
    QWidget* buildLayerGroup();
    void openEnvelopeEditor();
    // Runs an edit unless the controls are being set up by a refresh.
    template <typename Edit>
    void edit(Edit&& apply) {
        if (ready_) apply();
    }

    Song& song_;
    InstrumentEditor model_;
    bool ready_ = false;
    QLabel* instrumentNumber_ = nullptr;
    QLineEdit* instrumentName_ = nullptr;
    QComboBox* newNoteAction_ = nullptr;
    QSlider* pan_ = nullptr;
    QCheckBox* randomPan_ = nullptr;
    QCheckBox* randomCutoff_ = nullptr;
    QCheckBox* randomResonance_ = nullptr;
    QCheckBox* tempoSync_ = nullptr;
    QLineEdit* syncLines_ = nullptr;
    QLabel* layerNumber_ = nullptr;
    QLineEdit* waveName_ = nullptr;
    QLabel* channels_ = nullptr;
    QSlider* volume_ = nullptr;
    QLabel* volumeText_ = nullptr;
    QSlider* tune_ = nullptr;
    QLabel* tuneText_ = nullptr;
    QLabel* length_ = nullptr;
    QLabel* loopStart_ = nullptr;
    QLabel* loopEnd_ = nullptr;
    QLabel* loopText_ = nullptr;
};

} // namespace vantor
