#pragma once
#include <QMap>
#include <QObject>
#include <cstdint>

#include "editor/main_window/main_window_context.h"
#include "editor/main_window/sequencer.h"

class QAction;
class QDockWidget;
class QMainWindow;
class QToolBar;

namespace vantor {

class CEditorView;
class CSelectorBar;
class CSequencerBar;
class CTempoBar;
class ToolWindows;
class UndoHistory;

// The main window's bars: the tool bar, the control bars (tempo, level meter, selectors) and the
// pattern sequencer with its model; what their controls do to the song and how they show it.
// User-interface thread.
class MainBars final : public QObject {
public:
    MainBars(QMainWindow& window, const StudioContext& context, UndoHistory& history, CEditorView& view,
             ToolWindows& tools, const QMap<int32_t, QAction*>& actions);

    QToolBar& toolBar() { return *toolBar_; }
    CTempoBar& tempoBar() { return *tempoBar_; }
    CSelectorBar& selectorBar() { return *selectorBar_; }
    CSequencerBar& sequencerBar() { return *sequencerBar_; }
    Sequencer& sequencer() { return sequencer_; }

    // Everything the bars show of the song, after it was replaced.
    void showSong();
    void refreshTempo();
    void refreshSequencer(bool rewriteRow);
    // What a sequencer operation asked to show again (SequencerRefresh flags).
    void applySequencer(uint32_t refresh);
    void refillSequenceList();
    // The list's current row follows the edit position the pattern editor moved.
    void showEditPosition();
    void refillMachineSelector();
    void refillInstrumentSelector();
    void showTracks();
    void selectMachine(int32_t index);
    void selectInstrument(int32_t index);
    // The level meter's and clip lamp's colours from the settings.
    void showMeterColours();

private:
    void connectControls();

    const StudioContext& context_;
    UndoHistory& history_;
    CEditorView& view_;
    ToolWindows& tools_;
    Sequencer sequencer_;
    QToolBar* toolBar_ = nullptr;
    CTempoBar* tempoBar_ = nullptr;
    CSelectorBar* selectorBar_ = nullptr;
    CSequencerBar* sequencerBar_ = nullptr;
    QDockWidget* sequencerDock_ = nullptr;
};

} // namespace vantor
