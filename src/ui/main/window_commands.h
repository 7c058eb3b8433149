#pragma once
#include <QMap>
#include <QObject>
#include <cstdint>

class QAction;
class QMainWindow;
class QWidget;

namespace vantor {

class CEditorView;
class PlaybackDisplay;
class SongCommands;
class ToolWindows;
class UndoHistory;

// The main window's commands: one action for each entry of the command table, with the menus
// (main_menu.cpp); what each command runs, the enabled and checked states, and the Undo and Redo
// items that name the history's next step. User-interface thread.
class MainWindowCommands final : public QObject {
public:
    explicit MainWindowCommands(QMainWindow& window);

    // The action of a command (null for an unknown number).
    QAction* action(int32_t command) const { return actions_.value(command, nullptr); }
    const QMap<int32_t, QAction*>& actions() const { return actions_; }

    // What the commands run; connected once every part of the window is there.
    struct Targets {
        CEditorView& view;
        PlaybackDisplay& playback;
        ToolWindows& tools;
        SongCommands& songCommands;
        UndoHistory& history;
        QWidget& toolBar;
    };
    void connectTo(const Targets& targets);

    // F2 and F3 (and the View menu): the machine view or the pattern editor, and its check.
    void showMachineView();
    void showPatternEditor();
    void showViewChecks();
    // A song command of the File, Performance and Configuration menus; the states follow.
    void runSongCommand(int32_t id);

private:
    void showCommandStates();
    void connectHistory();
    void showUndoCommands();

    QMainWindow& window_;
    QMap<int32_t, QAction*> actions_;
    CEditorView* view_ = nullptr;
    SongCommands* songCommands_ = nullptr;
    UndoHistory* history_ = nullptr;
};

} // namespace vantor
