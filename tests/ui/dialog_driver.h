#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vantor::test {

// Once a top-level window of type T is up (a modal dialog being exec'd), calls `act` on it, once.
template <typename T>
void whenShown(std::function<void(T*)> act, int attempts = 200) {
    QTimer::singleShot(5, [act, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                act(t);
                return;
            }
        if (attempts > 0) whenShown<T>(act, attempts - 1);
    });
}

} // namespace vantor::test
