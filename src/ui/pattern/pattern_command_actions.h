#pragma once
#include <QList>
#include <QObject>
#include <QKeySequence>

#include "editor/pattern/pattern_commands.h"

class QAction;
class QMenu;
class QWidget;

namespace vantor {

class PatternEditor;

// The pattern editor's commands as actions: the context menu's texts, the accelerators as
// shortcuts of the widget that holds them, each run through the editor and enabled by its enable
// rule (a disabled command's accelerator does nothing). The main window may put the same actions
// into its menus; it must not give these keys shortcuts of its own, or Qt finds them ambiguous.
class PatternCommandActions : public QObject {
    Q_OBJECT
public:
    PatternCommandActions(PatternEditor& editor, QWidget* owner);

    // Enables each action by the editor's enable rule; called before the menu opens and after every
    // change of the editing state.
    void refresh();
    // The context menu in its order, separators included.
    void fillMenu(QMenu& menu) const;
    QAction* action(int32_t id) const;
    // Another window's action that runs command `id` and is enabled with it (the Edit menu's
    // Cut, Copy and Paste, which keep their own texts and have no keys of their own).
    void mirror(QAction* item, int32_t id);
    const QList<QAction*>& actions() const { return actions_; }

    // The key sequences of an accelerator (Ctrl+Enter has both Enter keys).
    static QList<QKeySequence> shortcutsFor(const Accelerator& accelerator);

private:
    PatternEditor& editor_;
    QList<QAction*> actions_;
    QList<int32_t> ids_;
    QList<QAction*> mirrors_;
    QList<int32_t> mirrorIds_;
};

} // namespace vantor
