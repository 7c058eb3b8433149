// The main window: the machine view's face, the pattern editor empty and with the demo song's first
// pattern, a block selected, writing switched off with a Shift selection, and the demo song playing
// with follow song on.
#include "app/core/long_lived_objects.h"
#include "editor/song/song_commands.h"
#include "app/screenshots/screenshot.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/virtual_keys.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "ui/main/sequencer_bar.h"
#include "ui/main/main_frame.h"

#include <QUrl>

namespace {

using vantor::CMainFrame;
using vantor::screenshots::ShotContext;

vantor::StudioContext contextOf(ShotContext& c) {
    vantor::Studio& s = c.studio();
    return {s.song(), s.player(), s.configuration(), c.messages()};
}

QImage grabFrame(CMainFrame& frame) {
    frame.resize(1280, 800);
    return vantor::screenshots::grabWindow(frame);
}

// The frame with the demo song loaded and shown, in the pattern editor.
void showDemo(CMainFrame& frame, ShotContext& context) {
    context.loadDemoSong();
    frame.showWholeSong();
    frame.showPatternEditor();
}

} // namespace

VANTOR_SCREENSHOT(mainWindowEmpty, "main-window-empty") {
    CMainFrame frame(contextOf(context));
    frame.audio().setPause([](int) {});
    return grabFrame(frame);
}

// What a new song starts as: one Sampler wired to the Master.
VANTOR_SCREENSHOT(mainWindowNewSong, "main-window-new-song") {
    CMainFrame frame(contextOf(context));
    frame.audio().setPause([](int) {});
    frame.songCommands().pause = [](int32_t) {};
    frame.songCommands().startWithNewSong();
    frame.showMachineView();
    return grabFrame(frame);
}

VANTOR_SCREENSHOT(manualWindow, "manual-window") {
    CMainFrame frame(contextOf(context));
    frame.tools().setManualPath(QString::fromUtf8(VANTOR_MANUAL_PATH));
    frame.tools().setUrlOpener([](const QUrl&) { return false; });  // a desktop without a viewer
    frame.tools().showHelp();
    QWidget* manual = frame.tools().manualWindow();
    if (!manual) return {};
    return vantor::screenshots::grabWindow(*manual);
}

VANTOR_SCREENSHOT(mainWindowPatternEditorEmpty, "main-window-pattern-editor-empty") {
    CMainFrame frame(contextOf(context));
    frame.audio().setPause([](int) {});
    frame.showPatternEditor();
    return grabFrame(frame);
}

VANTOR_SCREENSHOT(mainWindowDemoSong, "main-window-demo-song") {
    CMainFrame frame(contextOf(context));
    frame.audio().setPause([](int) {});
    showDemo(frame, context);
    frame.editor().cursor().place(6, 0);
    return grabFrame(frame);
}

VANTOR_SCREENSHOT(mainWindowBlock, "main-window-block-selected") {
    CMainFrame frame(contextOf(context));
    frame.audio().setPause([](int) {});
    showDemo(frame, context);
    vantor::PatternEditor& e = frame.editor();
    e.cursor().setLine(4);
    context.studio().song().cursorTrack = 1;
    e.keyDown('B', false, true);
    e.cursor().setLine(11);
    context.studio().song().cursorTrack = 3;
    e.keyDown('E', false, true);
    return grabFrame(frame);
}

VANTOR_SCREENSHOT(mainWindowEditOff, "main-window-edit-off") {
    CMainFrame frame(contextOf(context));
    frame.audio().setPause([](int) {});
    showDemo(frame, context);
    vantor::PatternEditor& e = frame.editor();
    e.cursor().setLine(6);
    context.studio().song().cursorTrack = 1;
    e.keyDown(vantor::VK_SPACE, false, false);
    for (int i = 0; i < 3; ++i) e.keyDown(vantor::VK_DOWN, true, false);
    return grabFrame(frame);
}

VANTOR_SCREENSHOT(mainWindowPlaying, "main-window-playing") {
    CMainFrame frame(contextOf(context));
    frame.audio().setPause([](int) {});
    showDemo(frame, context);
    frame.editor().cursor().setFollowSong(true);
    frame.bars().sequencerBar().showFollowSong(true);
    frame.playback().play();
    // Three seconds of the song, rendered here as the audio thread would, then one update.
    vantor::Player& player = context.studio().player();
    for (int i = 0; i < 64; ++i) player.render(2048);
    frame.playback().periodicUpdate();
    return grabFrame(frame);
}

VANTOR_SCREENSHOT(mainWindowMachines, "main-window-machine-view") {
    CMainFrame frame(contextOf(context));
    frame.audio().setPause([](int) {});
    context.loadDemoSong();
    frame.showWholeSong();
    frame.showMachineView();
    return grabFrame(frame);
}
