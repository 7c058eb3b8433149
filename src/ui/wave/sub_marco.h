#pragma once
#include <QMainWindow>

#include "editor/wave/wave_editor.h"

class QAction;

namespace vantor {

class CWaveView;
class Song;

// The wave editor's frame window: the "Process" menu with "Fade In" and "Fade Out", the "Zoom In" and
// "Zoom Out" items, and the waveform. Lives as long as the main window; closing it only hides it.
class CSubMarco final : public QMainWindow {
    Q_OBJECT
public:
    CSubMarco(Song& song, QWidget* parent);

    // Shows the current layer from its start; with `show` the window also comes up and is activated.
    void showLayer(int32_t instrument, int32_t layer, bool show);
    // The layer may have been released behind the editor (Kill, a new song): show what it holds now.
    void showState();
    WaveEditor& model() { return model_; }
    CWaveView& view() { return *view_; }
    QAction* command(const char* name) const;

private:
    void run(WaveRedraw (WaveEditor::*command)());

    WaveEditor model_;
    CWaveView* view_ = nullptr;
};

} // namespace vantor
