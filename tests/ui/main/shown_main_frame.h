#pragma once
#include <QTest>

#include "ui/editor_view.h"
#include "ui/main/main_frame.h"

namespace vantor::test {

// The main window as a musician meets it, with the audio driver's pauses stubbed out: shown, active and
// with the pattern view focused, ready for keys. False when the window never became active.
inline bool showForKeys(CMainFrame& frame) {
    frame.audio().setPause([](int) {});
    frame.songCommands().pause = [](int32_t) {};
    frame.resize(1200, 800);
    frame.show();
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame)) return false;
    frame.view()->setFocus();
    return true;
}

} // namespace vantor::test
