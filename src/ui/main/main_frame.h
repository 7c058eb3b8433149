#pragma once
#include <QMainWindow>
#include <memory>

#include "editor/machines/machine_view_listener.h"
#include "editor/main_window/audio_session.h"
#include "editor/main_window/audio_switch.h"
#include "editor/main_window/main_window_context.h"
#include "editor/main_window/song_window.h"
#include "editor/pattern/pattern_editor_listener.h"
#include "editor/settings/settings_sheet.h"
#include "editor/song/song_commands.h"
#include "editor/undo/undo_history.h"
#include "ui/dialogs/song_dialog_boxes.h"
#include "ui/main/autosave_keeper.h"
#include "ui/main/main_bars.h"
#include "ui/main/playback_display.h"
#include "ui/main/tool_windows.h"
#include "ui/main/window_commands.h"

class QAction;

namespace vantor {

class CEditorView;
class PatternEditor;

// The main window: the client view with the parts around it (the commands and their menus, the
// bars, the playback display and status bar, the tool windows, the autosave copy), which it builds
// and wires to each other, and what the song's models ask of the window. Gestures become calls of
// those models; the window and its parts only show what the models report, never editing the song
// themselves. User-interface thread.
class CMainFrame final : public QMainWindow, private PatternEditorListener, private SongWindow,
                         private MachineViewListener {
    Q_OBJECT
public:
    explicit CMainFrame(StudioContext context, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CEditorView* view() const { return view_; }
    PatternEditor& editor();
    MainWindowCommands& commands() { return *commands_; }
    // The action of a command of the main window's table (null for an unknown number).
    QAction* action(int32_t command) const { return commands_->action(command); }
    MainBars& bars() { return *bars_; }
    PlaybackDisplay& playback() { return *playback_; }
    ToolWindows& tools() { return *tools_; }
    AudioSession& audio() { return audio_; }
    SongCommands& songCommands() { return *songCommands_; }
    // The song's edits for Undo and Redo; every editor of the window records into it.
    UndoHistory& history() { return history_; }
    Autosave& autosave() { return autosave_->autosave(); }

    // The settings sheet, modal; true on OK. A first run proposes its driver.
    bool runSettings(bool firstRun = false);
    // The settings sheet on its "Input/Output" page, as the Settings command runs it (an output
    // that failed to open offers it).
    void openOutputSettings();
    // The skin bitmaps from the configured files (start-up and after the settings dialog).
    void reloadSkins() override;

    void updateTitle();
    // Everything that shows the song, after it was replaced.
    void showWholeSong();
    // F2, F3.
    void showMachineView() { commands_->showMachineView(); }
    void showPatternEditor() { commands_->showPatternEditor(); }
    // At start-up: maximised when the settings say so, else where it was when the studio last quit,
    // or over 90 % of the screen on a first run. Quitting remembers the place.
    void showAtStart();
    // The view takes the focus back and the output starts when it is meant to run.
    void returnFocus();
    // At start-up: a song an earlier run left unsaved is offered; true when it was recovered.
    bool offerRecovery();
    void openParameterWindow(int32_t slot) override { tools_->openParameterWindow(slot); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void connectParts();
    void loadWaveFile();
    // After an undo or redo: what it changed is shown anew.
    void historyChanged(uint32_t refresh);

    // PatternEditorListener
    void redraw(RedrawKind kind) override;
    void machineSelectionChanged() override;
    void instrumentSelectionChanged() override;
    void sequencerChanged() override;
    void viewModeChanged() override;
    void editModeChanged() override;

    // MachineViewListener: what the machine view asks of the window
    void showStatusText(const std::string& text) override;
    void machinesChanged() override;
    void pauseAudio() override;
    void resumeAudio() override;
    void closeParameterWindow(int32_t slot) override;

    // SongWindow
    void closeParameterWindows() override;
    void songReplaced() override;
    void redrawFull() override { redraw(RedrawKind::Full); }
    void setTitle(const std::string& title) override;
    void showStatus(const std::string& text) override;

    StudioContext context_;
    UndoHistory history_;
    AudioSwitch output_;
    AudioSession audio_;
    SettingsSheet::Page settingsPage_ = SettingsSheet::DIRECTORIES;  // where the next sheet opens
    bool audioBeforePause_ = false;
    CEditorView* view_ = nullptr;
    std::unique_ptr<MainWindowCommands> commands_;
    std::unique_ptr<SongDialogBoxes> dialogs_;
    std::unique_ptr<SongCommands> songCommands_;
    std::unique_ptr<AutosaveKeeper> autosave_;
    std::unique_ptr<MainBars> bars_;
    std::unique_ptr<PlaybackDisplay> playback_;
    std::unique_ptr<ToolWindows> tools_;  // last: its parameter windows close before the rest goes
};

} // namespace vantor
