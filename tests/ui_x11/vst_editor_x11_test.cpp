/*
 * Opens VST plug-ins' own editors inside the host's editor window on a real X server and checks
 * size, mouse and key input, X errors and clean-up. A test creates a machine for a plug-in
 * library, opens a window on its slot, acts on the editor pane and reads the result back from the
 * plug-in, then closes the window. Mouse input goes through xdotool at screen coordinates and so
 * needs polling with waitFor; the key events are sent straight to the pane and take effect before
 * the call returns.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QSlider>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "plugins/vst/vst_machine.h"
#include "support/test_song.h"
#include "ui/vst_editor/default_vst_gui_widget.h"
#include "ui/vst_editor/vst_editor_dlg.h"
#include "ui/vst_editor/vst_gui.h"
#include "ui/vst_editor/x_error_trap.h"
#include "ui_x11/wait_for_events.h"
#include "ui_x11/x_window_count.h"

namespace vantor::test {
namespace {

const char* const DPF_EQ = "/usr/lib/vst/3BandEQ-vst.so";
// Where the 3-band equaliser's editor draws the handle of its "Low" fader at the default 0 dB.
constexpr int DPF_LOW_FADER_X = 82;
constexpr int DPF_FADER_Y = 139;
std::string testVst(const char* name) { return std::string(VANTOR_TEST_VST_EDITOR_DIR) + "/" + name; }

bool xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }


class VstEditorOnX11 : public ::testing::Test {
protected:
    // The DPF editor draws with OpenGL. The system's GL driver modules, which come and go with each
    // editor, stay mapped: what they keep stays reachable instead of counting as a leak of code that
    // is gone.
    static void SetUpTestSuite() {
        // RTLD_NODELETE keeps a module mapped without its handle, so the handles are dropped. A
        // library that is not installed gives null, and the loop simply goes on.
        for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }

    // Returns the new machine's slot, which createMachine leaves selected, or -1 when the library
    // could not be made into a machine.
    int32_t addMachine(const std::string& library, int32_t type = MACHINE_VST_EFFECT) {
        if (!song().createMachine(type, 40, 30, library.c_str())) return -1;
        return song().selectedMachine;
    }
    // The cast is unchecked: `slot` must hold a VST machine, so a -1 from addMachine must not get
    // this far.
    VstPlugin& plugin(int32_t slot) { return static_cast<VstMachine&>(*song().machine(slot)).plugin(); }
    QPointer<CVstEditorDlg> open(int32_t slot) {
        // The window has no parent and no owner here; it goes away when it is closed. The QPointer
        // turns null at that moment, which is what close() waits for, so a test ends with close()
        // while the song and plug-in the window works on still exist.
        QPointer<CVstEditorDlg> window =
            new CVstEditorDlg(song(), studio.configuration(), slot, plugin(slot), edits);
        window->move(20, 20);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.data()));
        return window;
    }
    void close(QPointer<CVstEditorDlg>& window) {
        window->close();
        waitFor([&] { return window.isNull(); });
    }
    // The pane's point (x, y) on the screen, for xdotool.
    static QStringList at(QWidget* pane, int x, int y) {
        const QPoint p = pane->mapToGlobal(QPoint(x, y));
        return {"mousemove", QString::number(p.x()), QString::number(p.y())};
    }
    Song& song() { return studio.song(); }

    RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    ParameterEdits edits;
    XWindowCount windows;
};

TEST_F(VstEditorOnX11, PlugInEditorsOpenInsideTheWindowAtTheirOwnSize) {
    struct Case {
        std::string library;
        QSize size;
    };
    // The test plug-in's size is known, so it is checked as a number. QSize() is invalid (-1 by
    // -1), so for the other editor only the match between the pane and the size the plug-in states
    // is checked.
    for (const Case& c : {Case{testVst("x_editor.so"), QSize(200, 100)}, Case{DPF_EQ, QSize()}}) {
        SCOPED_TRACE(c.library);
        const int32_t slot = addMachine(c.library);
        ASSERT_GE(slot, 0) << "install dpf-plugins-vst";
        QPointer<CVstEditorDlg> window = open(slot);
        ASSERT_NE(window->editorPane(), nullptr);
        EXPECT_EQ(window->knobPanel(), nullptr);
        EXPECT_TRUE(plugin(slot).editorOpen());
        vst::Rect rect{};
        ASSERT_TRUE(plugin(slot).editorRect(rect));
        const QSize stated(rect.right - rect.left, rect.bottom - rect.top);
        if (c.size.isValid()) {
            EXPECT_EQ(stated, c.size);
        }
        EXPECT_EQ(window->editorPane()->size(), stated);
        // The plug-in's window is a child of the pane's native window.
        EXPECT_TRUE(waitFor([&] { return windows.children(window->editorPane()->winId()) >= 1; }));
        // More than two calls show that the pane gives the editor idle time repeatedly, not just
        // once on opening.
        EXPECT_TRUE(waitFor([&] { return window->editorPane()->idleCalls() > 2; }));
        // The editor closes while its window still exists: the plug-in's own calls raise no X error.
        const uint64_t errors = XErrorTrap::caughtErrors();
        close(window);
        EXPECT_FALSE(plugin(slot).editorOpen());
        // X errors arrive some time after the request that caused them, so late ones get a moment
        // to be counted before the comparison.
        QTest::qWait(100);
        EXPECT_EQ(XErrorTrap::caughtErrors(), errors);
    }
}

TEST_F(VstEditorOnX11, DraggingOnADpfEditorChangesTheParameterTheHostReads) {
    const int32_t slot = addMachine(DPF_EQ);
    ASSERT_GE(slot, 0) << "install dpf-plugins-vst";
    QPointer<CVstEditorDlg> window = open(slot);
    ASSERT_NE(window->editorPane(), nullptr);
    QTest::qWait(300);
    const float before = plugin(slot).getParameter(0);
    // The low band's fader: dragged down from its middle.
    QWidget* pane = window->editorPane();
    // One xdotool run carries the whole drag, so the button stays down throughout. Eight steps of
    // 8 pixels take the pointer from y = 139 to y = 203, passing through points between as a hand
    // would.
    QStringList drag = at(pane, DPF_LOW_FADER_X, DPF_FADER_Y);
    drag << "mousedown" << "1";
    for (int step = 1; step <= 8; ++step) drag << at(pane, DPF_LOW_FADER_X, DPF_FADER_Y + 8 * step);
    drag << "mouseup" << "1";
    ASSERT_TRUE(xdotool(drag));
    EXPECT_TRUE(waitFor([&] { return plugin(slot).getParameter(0) != before; }));
    EXPECT_LT(plugin(slot).getParameter(0), before);
    // The generic form follows the editor.
    EXPECT_TRUE(waitFor([&] {
        // The slider runs opposite to the parameter: 0.25 stands at 750 and 1.0 at 0, so dragging
        // the fader down raises the slider's value.
        return window->form().slider()->value() == 1000 - static_cast<int>(plugin(slot).getParameter(0) * 1000);
    }));
    close(window);
}

TEST_F(VstEditorOnX11, OpeningAndClosingTwentyTimesLeavesNoWindowBehind) {
    const int32_t slot = addMachine(DPF_EQ);
    ASSERT_GE(slot, 0) << "install dpf-plugins-vst";
    // The first opening is left out of the count, so that windows created once and then kept are
    // already in `before`.
    QPointer<CVstEditorDlg> first = open(slot);
    close(first);
    QTest::qWait(200);
    const int before = windows.all();
    for (int i = 0; i < 20; ++i) {
        QPointer<CVstEditorDlg> window = open(slot);
        ASSERT_NE(window->editorPane(), nullptr);
        QTest::qWait(30);
        close(window);
        EXPECT_FALSE(plugin(slot).editorOpen());
    }
    EXPECT_TRUE(waitFor([&] { return windows.all() <= before; })) << windows.all() << " windows, " << before << " before";
}

TEST_F(VstEditorOnX11, AnXErrorInsideTheEditorIsLoggedAndTheStudioGoesOn) {
    const int32_t slot = addMachine(testVst("x_editor.so"));
    QPointer<CVstEditorDlg> window = open(slot);
    const uint64_t before = XErrorTrap::caughtErrors();
    // The middle button makes the test plug-in's editor cause an X error.
    ASSERT_TRUE(xdotool(at(window->editorPane(), 50, 50) << "click" << "2"));
    EXPECT_TRUE(waitFor([&] { return XErrorTrap::caughtErrors() > before; }));
    // Still working: a left click still reaches the plug-in.
    ASSERT_TRUE(xdotool(at(window->editorPane(), 150, 50) << "click" << "1"));
    // The click is at x = 150 in an editor 200 pixels wide, and 150 / 200 = 0.75, which a float
    // holds exactly, so == will do.
    EXPECT_TRUE(waitFor([&] { return plugin(slot).getParameter(0) == 0.75f; }));
    close(window);
}

TEST_F(VstEditorOnX11, APlugInAskingForAnotherSizeResizesThePaneAndTheWindow) {
    const int32_t slot = addMachine(testVst("x_editor.so"));
    QPointer<CVstEditorDlg> window = open(slot);
    const int width = window->width();
    ASSERT_TRUE(xdotool(at(window->editorPane(), 50, 50) << "click" << "3"));
    EXPECT_TRUE(waitFor([&] { return window->editorPane()->size() == QSize(300, 150); }));
    // The pane grows from 200 to 300 pixels wide, so the window must gain the same 100, whatever
    // else it holds beside the pane.
    EXPECT_EQ(window->width(), width + 100);
    close(window);
}

TEST_F(VstEditorOnX11, KeysInTheEditorPanePlayTheMachine) {
    const int32_t slot = addMachine(testVst("x_editor.so"), MACHINE_VST_INSTRUMENT);
    QPointer<CVstEditorDlg> window = open(slot);
    window->editorPane()->setFocus();
    song().octave = 4;
    // Z on the standard layout: note 0 of the octave (X keycode 52).
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 52, 'z', 0, "z");
    QApplication::sendEvent(window->editorPane(), &press);
    // Octave 4 times 12, plus note 0 for Z, is 48.
    EXPECT_EQ(plugin(slot).trackNote(0), 48);
    // The last argument marks an auto-repeat: it must queue nothing, so the count stays at the one
    // event of the first press.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 52, 'z', 0, "z", true);
    QApplication::sendEvent(window->editorPane(), &repeat);
    EXPECT_EQ(plugin(slot).queuedEvents(), 1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, 52, 'z', 0, "z");
    QApplication::sendEvent(window->editorPane(), &release);
    EXPECT_EQ(plugin(slot).trackNote(0), VstPlugin::NO_NOTE);
    // The release adds the second event, the note's end.
    EXPECT_EQ(plugin(slot).queuedEvents(), 2);
    close(window);
}

} // namespace
} // namespace vantor::test
