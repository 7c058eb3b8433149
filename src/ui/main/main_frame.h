#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "editor/machines/machine_view_listener.h"
#include "editor/pattern/pattern_editor_listener.h"
#include "editor/autosave/autosave.h"
#include "editor/autosave/autosave_store.h"
#include "editor/settings/settings_sheet.h"
#include "editor/main_window/audio_switch.h"
#include "editor/song/song_commands.h"
#include "editor/main_window/song_window.h"
#include "editor/main_window/audio_session.h"
#include "editor/main_window/sequencer.h"
#include "editor/main_window/main_window_context.h"
#include "editor/main_window/transport.h"
#include "editor/undo/undo_history.h"
#include "ui/dialogs/song_dialog_boxes.h"
#include "ui/plugins/parameter_window_table.h"

class QAction;
class QDockWidget;
class QToolBar;
class QUrl;

namespace vantor {

class CCpuMonitorDlg;
class CInstrumentEditorDlg;
class CMidiMonitorDlg;
class CSubMarco;
class Master;
class CSelectorBar;
class CSequencerBar;
class CTempoBar;
class CEditorView;
class PatternEditor;

// The main window: the client view, the tool bar, the two control bars and the sequencer bar, the
// status bar and the menus, and the 10 ms update of the displays while the song plays. It turns the
// user's gestures into calls of the studio's models and shows what they report; it never edits the
// song itself. User-interface thread.
class CMainFrame final : public QMainWindow, private PatternEditorListener, private SongWindow,
                         private MachineViewListener {
    Q_OBJECT
public:
    explicit CMainFrame(StudioContext context, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The action of a command of the main window's table (null for an unknown number).
    QAction* action(int32_t command) const { return actions_.value(command, nullptr); }
    CEditorView* view() const { return view_; }
    PatternEditor& editor();
    AudioSession& audio() { return audio_; }
    SongCommands& songCommands() { return *commands_; }
    CCpuMonitorDlg& cpuMonitor() { return *cpuMonitor_; }
    CMidiMonitorDlg& midiMonitor() { return *midiMonitor_; }
    // The settings sheet, modal; true on OK. A first run proposes its driver.
    bool runSettings(bool firstRun = false);
    // The settings sheet on its "Input/Output" page, as the Settings command runs it (an output
    // that failed to open offers it).
    void openOutputSettings();
    CInstrumentEditorDlg& instrumentEditor() { return *instrumentEditor_; }
    CSubMarco& waveEditor() { return *waveEditor_; }
    // The skin bitmaps from the configured files (start-up and after the settings dialog).
    void reloadSkins() override;
    Sequencer& sequencer() { return sequencer_; }
    // The song's edits for Undo and Redo; every editor of the window records into it.
    UndoHistory& history() { return history_; }
    Transport& transport() { return transport_; }
    CTempoBar& tempoBar() { return *tempoBar_; }
    CSelectorBar& selectorBar() { return *selectorBar_; }
    CSequencerBar& sequencerBar() { return *sequencerBar_; }
    QTimer& updateTimer() { return timer_; }

    // The window's parts shown anew from the song.
    void updateTitle();
    void setStatusText(const QString& text);
    QString statusText() const;
    // The status bar's pane that tells whether the pattern editor writes ("EDIT ON" / "EDIT OFF").
    QString editModeText() const;
    void refreshSequencer(bool rewriteRow);
    void refillSequenceList();
    void refillMachineSelector();
    void refillInstrumentSelector();
    void refreshTempo();
    void selectMachine(int32_t index);
    void selectInstrument(int32_t index);
    // Everything that shows the song, after it was replaced.
    void showWholeSong();

    // Transport and views (F5, F8, F6, F2, F3).
    void play();
    void stop();
    void playBlock();
    void showMachineView();
    void showPatternEditor();
    // F1: the manual in the desktop's viewer, or in a window of the studio's own when the desktop
    // opens none; "Help failed" when there is no manual to show.
    void setManualPath(const QString& path) { manualPath_ = path; }
    void showHelp();
    // How the desktop is asked to open the manual (tests give their own).
    void setUrlOpener(std::function<bool(const QUrl&)> open) { openUrl_ = std::move(open); }
    QWidget* manualWindow() const { return manualWindow_; }
    // At start-up: maximised when the settings say so, else where it was when the studio last quit,
    // or over 90 % of the screen on a first run. Quitting remembers the place.
    void showAtStart();
    // The view takes the focus back and the output starts when it is meant to run.
    void returnFocus();
    // "Load": a sample into the current instrument's layer through the sample-open dialog.
    void loadWaveFile();
    // "Edit", F10 and the tool bar: the instrument editor comes up. "Wave Ed": the wave editor on the
    // current instrument and layer.
    void showInstrumentEditor();
    void showWaveEditor();
    // The instrument and wave editors show the current instrument and layer anew (after a load).
    void refreshInstrumentEditors();

    // One run of the 10 ms update (the timer calls it).
    void periodicUpdate();

    // The copy of unsaved changes that autosave keeps (main_frame_autosave.cpp).
    Autosave& autosave() { return *autosave_; }
    // At start-up: a song an earlier run left unsaved is offered; true when it was recovered.
    bool offerRecovery();

    // The machine in `slot` for editing: a built-in machine's modal dialog (none for the Dummy), or
    // the plug-in's parameter window, brought to the front when it is open already.
    void openParameterWindow(int32_t slot) override;
    // The open plug-in parameter windows (parameter_windows.cpp).
    ParameterWindowTable& parameterWindows() { return parameterWindows_; }
    // A parameter window closes with Esc and passes Undo and Redo to the main window's history.
    void passKeysOfTheMainWindow(QWidget& window);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createBars();
    void createStatusBar();
    void connectCommands();
    void connectBars();
    void applySequencer(uint32_t refresh);
    void redrawView(RedrawKind kind);
    void showViewChecks();
    void showLockKeys(quint32 nativeModifiers);
    void showMeterColours();
    Master* master() const;  // the machine in slot 0, when it is the Master
    void runSongCommand(int32_t id);
    void showCommandStates();
    // After the history changed: the Undo and Redo items, and what an undo or redo changed
    // (main_frame_undo.cpp).
    void connectHistory();
    void historyChanged(uint32_t refresh);
    void showUndoCommands();
    // The title's mark follows the unsaved changes; autosave follows the history.
    void connectAutosave();
    void showTitleMark();
    // The periodic update's part: the copy is written when it is due.
    void keepChangesSafe();

    // PatternEditorListener
    void redraw(RedrawKind kind) override { redrawView(kind); }
    void machineSelectionChanged() override;
    void instrumentSelectionChanged() override;
    void sequencerChanged() override;
    void viewModeChanged() override;
    void editModeChanged() override;

    // MachineViewListener: what the machine view asks of the window (main_frame_machines.cpp)
    void showStatusText(const std::string& text) override;
    void machinesChanged() override;
    void pauseAudio() override;
    void resumeAudio() override;
    void closeParameterWindow(int32_t slot) override;

    // SongWindow
    void closeParameterWindows() override;
    void songReplaced() override;
    void redrawFull() override { redrawView(RedrawKind::Full); }
    void setTitle(const std::string& title) override;
    void showStatus(const std::string& text) override;

    StudioContext context_;
    UndoHistory history_;
    AudioSwitch output_;
    AudioSession audio_;
    Sequencer sequencer_;
    Transport transport_;
    CEditorView* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    CTempoBar* tempoBar_ = nullptr;
    CSelectorBar* selectorBar_ = nullptr;
    CSequencerBar* sequencerBar_ = nullptr;
    QDockWidget* sequencerDock_ = nullptr;
    QMap<int32_t, QAction*> actions_;
    QLabel* message_ = nullptr;
    QLabel* editMode_ = nullptr;  // whether typing writes into the pattern
    QLabel* capsLock_ = nullptr;
    QLabel* numLock_ = nullptr;
    QLabel* scrollLock_ = nullptr;
    QTimer timer_;
    QString manualPath_;
    SettingsSheet::Page settingsPage_ = SettingsSheet::DIRECTORIES;  // where the next sheet opens
    std::function<bool(const QUrl&)> openUrl_;
    QPointer<QWidget> manualWindow_;
    bool audioBeforePause_ = false;
    CCpuMonitorDlg* cpuMonitor_ = nullptr;
    CMidiMonitorDlg* midiMonitor_ = nullptr;
    CInstrumentEditorDlg* instrumentEditor_ = nullptr;
    CSubMarco* waveEditor_ = nullptr;
    std::unique_ptr<SongDialogBoxes> dialogs_;
    bool titleMarked_ = false;
    AutosaveStore autosaveStore_;
    std::unique_ptr<Autosave> autosave_;
    std::unique_ptr<SongCommands> commands_;
    ParameterWindowTable parameterWindows_;  // last: its windows close before the rest goes
};

} // namespace vantor
