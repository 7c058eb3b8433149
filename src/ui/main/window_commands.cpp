/*
 * Connects the main window's actions to playback, the view, the tool windows, the song commands
 * and the undo history, and keeps their checks, texts and enabled states current. The constructor
 * only builds the actions; connectTo must come before the other methods, as it stores the pointers
 * they use. Those targets are not owned here and must outlive the connections.
 */
#include "ui/main/window_commands.h"

#include <QAction>
#include <QMainWindow>
#include <QStatusBar>

#include "editor/main_commands.h"
#include "editor/pattern/pattern_commands.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/song/song_commands.h"
#include "editor/undo/undo_history.h"
#include "ui/editor_view.h"
#include "ui/main/main_menu.h"
#include "ui/main/playback_display.h"
#include "ui/main/tool_windows.h"
#include "ui/midi/midi_monitor_dialog.h"
#include "ui/pattern/pattern_command_actions.h"

namespace vantor {

MainWindowCommands::MainWindowCommands(QMainWindow& window)
    : window_(window), actions_(buildMainCommands(window)) {}

void MainWindowCommands::connectTo(const Targets& t) {
    view_ = &t.view;
    songCommands_ = &t.songCommands;
    history_ = &t.history;
    // Passing this as the context object ends the connections when this object is destroyed.
    auto on = [this](int32_t id, auto&& slot) { connect(action(id), &QAction::triggered, this, slot); };
    on(ID_APP_EXIT, [this] { window_.close(); });
    on(ID_PLAY, [&playback = t.playback] { playback.play(); });
    on(ID_STOP, [&playback = t.playback] { playback.stop(); });
    on(ID_PLAY_BLOCK, [&playback = t.playback] { playback.playBlock(); });
    on(ID_MACHINE_VIEW, [this] { showMachineView(); });
    on(ID_PATTERN_VIEW, [this] { showPatternEditor(); });
    on(ID_HELP, [&tools = t.tools] { tools.showHelp(); });
    on(ID_NEW_MACHINE, [this] { view_->addMachine(); });
    on(ID_INSTRUMENT_EDITOR, [&tools = t.tools] { tools.showInstrumentEditor(); });
    on(ID_INSTRUMENTS, [&tools = t.tools] { tools.showInstrumentEditor(); });
    on(ID_MIDI_MONITOR, [&tools = t.tools] { tools.midiMonitor().showMonitor(); });
    for (const CommandSpec& spec : mainCommands()) {
        if (!songCommands_->isCommand(spec.id)) continue;
        // The id is copied into the lambda, which runs long after the loop has ended.
        on(spec.id, [this, id = spec.id] { runSongCommand(id); });
    }
    for (const CommandSpec& spec : mainCommands())
        if (const int32_t block = patternCommandOfEditItem(spec.id))
            view_->patternCommands().mirror(action(spec.id), block);
    showCommandStates();
    // Checked before toggled is connected, so setting the initial state does not call setVisible.
    action(ID_VIEW_TOOLBAR)->setChecked(true);
    action(ID_VIEW_STATUS_BAR)->setChecked(true);
    connect(action(ID_VIEW_TOOLBAR), &QAction::toggled, &t.toolBar, &QWidget::setVisible);
    connect(action(ID_VIEW_STATUS_BAR), &QAction::toggled, window_.statusBar(), &QWidget::setVisible);
    connectHistory();
}

void MainWindowCommands::showMachineView() {
    view_->showMachineView();
    showViewChecks();
}

void MainWindowCommands::showPatternEditor() {
    view_->showPatternEditor();
    showViewChecks();
}

void MainWindowCommands::showViewChecks() {
    // The checks follow what the editor reports after the switch, not which command was called.
    const bool patterns = view_->editor().inPatternView();
    action(ID_MACHINE_VIEW)->setChecked(!patterns);
    action(ID_PATTERN_VIEW)->setChecked(patterns);
}

void MainWindowCommands::runSongCommand(int32_t id) {
    songCommands_->run(id);
    // One command can change what others allow, so all song commands are shown anew, not just the
    // one that ran.
    showCommandStates();
    view_->setFocus(Qt::OtherFocusReason);
}

void MainWindowCommands::showCommandStates() {
    for (const CommandSpec& spec : mainCommands()) {
        if (!songCommands_->isCommand(spec.id)) continue;
        QAction* a = action(spec.id);
        a->setEnabled(songCommands_->enabled(spec.id));
        // setChecked emits toggled but not triggered, so showing a state does not run the command
        // again.
        if (a->isCheckable()) a->setChecked(songCommands_->checked(spec.id));
    }
}

void MainWindowCommands::connectHistory() {
    connect(action(ID_EDIT_UNDO), &QAction::triggered, this, [this] { history_->undo(); });
    connect(action(ID_EDIT_REDO), &QAction::triggered, this, [this] { history_->redo(); });
    action(ID_EDIT_REDO)->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    history_->addObserver([this](uint32_t) { showUndoCommands(); });
    // Sets the first texts and states without waiting for the history to report a change.
    showUndoCommands();
}

void MainWindowCommands::showUndoCommands() {
    QAction* undo = action(ID_EDIT_UNDO);
    undo->setEnabled(history_->canUndo());
    // The ampersand underlines the first letter as the menu key, and the part after the tab
    // appears in the menu's shortcut column: "Undo" becomes "&Undo", a tab and "Ctrl+Z".
    undo->setText(QStringLiteral("&") + QString::fromStdString(history_->undoText()) + QStringLiteral("\tCtrl+Z"));
    QAction* redo = action(ID_EDIT_REDO);
    redo->setEnabled(history_->canRedo());
    redo->setText(QStringLiteral("&") + QString::fromStdString(history_->redoText()) + QStringLiteral("\tCtrl+Y"));
    view_->patternCommands().refresh();
}

} // namespace vantor
