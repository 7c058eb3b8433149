#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace vantor::test {

// Runs the event loop until `done` holds, at most `ms` milliseconds (a bound for a fault, not a pace).
inline bool waitFor(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(10);
    }
    return true;
}

} // namespace vantor::test
