#include "ui/keyboard/shortcut_table.h"

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>

namespace vantor {

namespace {
// A key sequence of at most one combination as one number; longer ones never match one key.
int singleKey(const QKeySequence& keys) { return keys[0].toCombined(); }
} // namespace

ShortcutTable::ShortcutTable(QObject* parent) : QObject(parent) {
    // Qt tells the widgets an action belongs to of its changes, not the action's owners: watching
    // every object is the only way to hear of them.
    QCoreApplication::instance()->installEventFilter(this);
}

ShortcutTable::~ShortcutTable() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

QAction* ShortcutTable::find(QWidget* window, const QKeySequence& pressed) {
    if (stale_ || window != window_) rebuild(window);
    return byKey_.value(singleKey(pressed), nullptr);
}

void ShortcutTable::rebuild(QWidget* window) {
    for (const QMetaObject::Connection& c : destroyedConnections_) disconnect(c);
    destroyedConnections_.clear();
    byKey_.clear();
    shortcuts_.clear();
    window_ = window;
    stale_ = false;
    if (!window) return;
    for (QAction* action : window->findChildren<QAction*>()) {
        const QList<QKeySequence> keys = action->shortcuts();
        if (keys.isEmpty()) continue;
        shortcuts_.insert(action, keys);
        for (const QKeySequence& k : keys)
            if (k.count() <= 1 && !byKey_.contains(singleKey(k))) byKey_.insert(singleKey(k), action);
        destroyedConnections_.append(connect(action, &QObject::destroyed, this, [this] { stale_ = true; }));
    }
}

bool ShortcutTable::inWindow(const QObject* object) const {
    for (; object; object = object->parent())
        if (object == window_) return true;
    return false;
}

void ShortcutTable::actionChanged(QAction* action) {
    const auto held = shortcuts_.constFind(action);
    if (held != shortcuts_.cend() ? *held != action->shortcuts() : !action->shortcuts().isEmpty() && inWindow(action))
        stale_ = true;
}

bool ShortcutTable::eventFilter(QObject* watched, QEvent* event) {
    if (!stale_) {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::ParentChange: stale_ = true; break;
        case QEvent::ActionChanged: actionChanged(static_cast<QActionEvent*>(event)->action()); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantor
