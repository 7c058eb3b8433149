#pragma once
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAction;

namespace vantor {

// The shortcuts of every action of a window (its QAction descendants, enabled or not), looked up
// by key without walking the window's objects at each press. The table is built at the first
// lookup and again only after the shortcuts may have changed: an action added to or removed from
// a widget, an action of the window whose shortcuts differ from the table's, a widget given
// another parent, a tabled action destroyed, or another window asked about.
class ShortcutTable : public QObject {
public:
    explicit ShortcutTable(QObject* parent = nullptr);
    ~ShortcutTable() override;

    // The action of `window` that has the single key combination `pressed` among its shortcuts
    // (the first one found), or null.
    QAction* find(QWidget* window, const QKeySequence& pressed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(QWidget* window);
    void actionChanged(QAction* action);
    bool inWindow(const QObject* object) const;

    QPointer<QWidget> window_;
    bool stale_ = true;
    QHash<int, QAction*> byKey_;                      // a single key combination, combined
    QHash<QAction*, QList<QKeySequence>> shortcuts_;  // what the table holds of each action
    QList<QMetaObject::Connection> destroyedConnections_;
};

} // namespace vantor
