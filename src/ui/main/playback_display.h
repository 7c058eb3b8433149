#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include "editor/main_window/main_window_context.h"
#include "editor/main_window/transport.h"

class QLabel;
class QMainWindow;

namespace vantor {

class AutosaveKeeper;
class CEditorView;
class MainBars;
class MainWindowCommands;
class SongCommands;
class ToolWindows;

// Play, Stop and Play Block, and what the main window shows of the song playing: the status bar
// (message, edit mode, lock keys), the Master's level meter and clip lamp, the playing line and the
// sequencer following the player, in a 10 ms update that also passes MIDI notes to the pattern
// editor and keeps the unsaved changes safe. User-interface thread.
class PlaybackDisplay final : public QObject {
public:
    struct Parts {
        QMainWindow& window;
        const StudioContext& context;
        CEditorView& view;
        MainBars& bars;
        const MainWindowCommands& commands;
        ToolWindows& tools;
        SongCommands& songCommands;
        AutosaveKeeper& autosave;
    };
    // Creates the status bar; the update runs once start() is called.
    explicit PlaybackDisplay(const Parts& parts);
    ~PlaybackDisplay() override;

    // Starts the 10 ms update and the lock keys' panes following the keyboard.
    void start();
    QTimer& updateTimer() { return timer_; }

    // F5, F8, F6.
    void play();
    void stop();
    void playBlock();
    Transport& transport() { return transport_; }

    // One run of the 10 ms update (the timer calls it).
    void periodicUpdate();

    void setStatusText(const QString& text);
    QString statusText() const;
    // The status bar's pane that tells whether the pattern editor writes ("EDIT ON" / "EDIT OFF").
    void showEditMode(bool on);
    QString editModeText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createStatusBar(QMainWindow& window);
    void showLockKeys(quint32 nativeModifiers);
    void showLevels();
    void enterMidiNotes();

    Parts parts_;
    Transport transport_;
    QTimer timer_;
    QLabel* message_ = nullptr;
    QLabel* editMode_ = nullptr;  // whether typing writes into the pattern
    QLabel* capsLock_ = nullptr;
    QLabel* numLock_ = nullptr;
    QLabel* scrollLock_ = nullptr;
};

} // namespace vantor
