/*
 * Maps machine slots to their open windows through guarded pointers, which turn null when a window
 * dies. add() replaces a slot's earlier window, and each window's destroyed signal removes its own
 * entry.
 */
#include "ui/plugins/parameter_window_table.h"

namespace vantor {

bool ParameterWindowTable::activate(int32_t slot) {
    QWidget* w = window(slot);
    if (!w) return false;
    // A window closed by the user goes at the next turn of the event loop: it counts as gone.
    if (!w->isVisible()) {
        windows_.remove(slot);
        return false;
    }
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

void ParameterWindowTable::add(int32_t slot, QWidget* window) {
    close(slot);
    windows_.insert(slot, window);
    QObject::connect(window, &QObject::destroyed, window, [this, slot, window] {
        // A late signal from a replaced window must not remove its successor's entry.
        if (windows_.value(slot).isNull() || windows_.value(slot).data() == window) windows_.remove(slot);
    });
}

void ParameterWindowTable::close(int32_t slot) {
    // Taken out before the delete, so the destroyed handler finds no entry.
    QPointer<QWidget> w = windows_.take(slot);
    delete w.data();
}

void ParameterWindowTable::closeAll() {
    // Copies the keys because close() changes the map.
    const QList<int32_t> open = windows_.keys();
    for (int32_t slot : open) close(slot);
}

void ParameterWindowTable::repaintAll() {
    for (const QPointer<QWidget>& w : windows_) {
        if (!w) continue;
        w->update();
        for (QWidget* child : w->findChildren<QWidget*>()) child->update();
    }
}

} // namespace vantor
