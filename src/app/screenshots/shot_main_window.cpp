// The main window in its views.
#include "app/core/studio.h"
#include "app/screenshots/screenshot.h"
#include "ui/main/main_frame.h"

namespace {

vantor::StudioContext contextOf(vantor::screenshots::ShotContext& c) {
    vantor::Studio& s = c.studio();
    return {s.song(), s.player(), s.configuration(), c.messages()};
}

} // namespace

VANTOR_SCREENSHOT(mainWindowEmpty, "main-window-empty") {
    vantor::CMainFrame frame(contextOf(context));
    frame.resize(1280, 800);
    return vantor::screenshots::grabWindow(frame);
}
