#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QMap>

#include "editor/studio/studio_context.h"

class QAction;
class QToolBar;

namespace vantor {

// The main window: the client view, the tool bar, the two control bars and the sequencer bar, the
// status bar and the menus. It translates the user's gestures into calls of the studio's models and
// shows what they report; it never edits the song itself.
class CMainFrame final : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(StudioContext context, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The action of a command of the main window's table (null for an unknown number).
    QAction* action(int32_t command) const { return actions_.value(command, nullptr); }
    QWidget* view() const { return view_; }
    // The title from the song's file name.
    void updateTitle();
    // The status bar's message pane.
    void setStatusText(const QString& text);
    QString statusText() const;

private:
    void createStatusBar();

    StudioContext context_;
    QWidget* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMap<int32_t, QAction*> actions_;
    QLabel* message_ = nullptr;
    QLabel* capsLock_ = nullptr;
    QLabel* numLock_ = nullptr;
    QLabel* scrollLock_ = nullptr;
};

} // namespace vantor
