/*
 * Makes one QAction for each command of the pattern context menu; triggering it runs the command
 * in the editor and then brings every action's state up to date. Actions and command numbers sit
 * in parallel lists, where the same index means the same command. Actions made elsewhere can join
 * through a second pair of lists.
 */
#include "ui/pattern/pattern_command_actions.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "editor/pattern/pattern_editor.h"
#include "editor/virtual_keys.h"

namespace vantor {

QList<QKeySequence> PatternCommandActions::shortcutsFor(const Accelerator& accelerator) {
    if (accelerator.key == 0) return {};
    const Qt::KeyboardModifiers modifiers = (accelerator.ctrl ? Qt::ControlModifier : Qt::NoModifier) |
                                            (accelerator.shift ? Qt::ShiftModifier : Qt::NoModifier);
    // Qt tells the main Return key from the keypad's Enter, so one accelerator becomes two
    // sequences.
    if (accelerator.key == VK_RETURN)
        return {QKeySequence(QKeyCombination(modifiers, Qt::Key_Return)),
                QKeySequence(QKeyCombination(modifiers, Qt::Key_Enter))};
    // Qt's letter keys are consecutive like the characters: 'C' gives Key_A + 2, which is Key_C.
    // Other keys get no shortcut.
    if (accelerator.key >= 'A' && accelerator.key <= 'Z')
        return {QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_A + accelerator.key - 'A')))};
    return {};
}

PatternCommandActions::PatternCommandActions(PatternEditor& editor, QWidget* owner)
    : QObject(owner), editor_(editor) {
    for (const PatternMenuItem& item : patternContextMenu()) {
        if (item.id == 0) continue;
        auto* action = new QAction(QString::fromUtf8(item.text), owner);
        action->setShortcuts(shortcutsFor(item.accelerator));
        // The keys work only while the owner or one of its children has the focus.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const int32_t id = item.id;
        connect(action, &QAction::triggered, this, [this, id] {
            editor_.runCommand(id);
            refresh();
        });
        owner->addAction(action);
        actions_.push_back(action);
        ids_.push_back(id);
    }
    refresh();
}

void PatternCommandActions::refresh() {
    for (qsizetype i = 0; i < actions_.size(); ++i) {
        actions_[i]->setEnabled(editor_.commandEnabled(ids_[i]));
        // Only these two texts are asked for again; the others keep the menu table's text.
        if (ids_[i] == ID_PATTERN_UNDO || ids_[i] == ID_PATTERN_REDO)
            actions_[i]->setText(QString::fromStdString(editor_.commandText(ids_[i])));
    }
    for (qsizetype i = 0; i < mirrors_.size(); ++i) mirrors_[i]->setEnabled(editor_.commandEnabled(mirrorIds_[i]));
}

// Null items and other commands are ignored. The item must outlive this object, since refresh uses
// the bare pointer, and must be passed once only: a second call would run the command twice per
// trigger.
void PatternCommandActions::mirror(QAction* item, int32_t id) {
    if (!item || !isPatternCommand(id)) return;
    mirrors_.push_back(item);
    mirrorIds_.push_back(id);
    connect(item, &QAction::triggered, this, [this, id] {
        editor_.runCommand(id);
        refresh();
    });
    item->setEnabled(editor_.commandEnabled(id));
}

void PatternCommandActions::fillMenu(QMenu& menu) const {
    for (const PatternMenuItem& item : patternContextMenu()) {
        if (item.id == 0)
            menu.addSeparator();
        else
            menu.addAction(action(item.id));
    }
}

QAction* PatternCommandActions::action(int32_t id) const {
    const qsizetype i = ids_.indexOf(id);
    return i < 0 ? nullptr : actions_[i];
}

} // namespace vantor
