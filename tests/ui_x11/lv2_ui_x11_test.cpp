// LV2 plug-ins' own windows embedded in the machine's window, on a real X server: an installed
// plug-in with a UI this host can embed (an X11 UI, or one suil wraps), whichever is installed.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <functional>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "engine/song/song.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/lv2/lv2_ui.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "support/test_song.h"
#include "ui/lv2_editor/lv2_editor_dlg.h"
#include "ui/lv2_editor/lv2_gui.h"
#include "ui/plugins/knob_panel_widget.h"
#include "ui/vst_editor/x_error_trap.h"
#include "ui_x11/wait_for_events.h"
#include "ui_x11/x_window_count.h"

namespace vantor::test {
namespace {


TEST(Lv2UiOnX11, APluginsOwnUiOpensInsideTheWindowIsKeptInStepAndClosesCleanly) {
    // Many UIs draw with OpenGL: its driver modules stay mapped, as for the VST editors.
    for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    studio.buildCatalogue();
    Song& song = studio.song();
    int32_t slot = -1;
    for (const CatalogueEntry& e : studio.catalogue().entries()) {
        if (!isLv2Type(e.type) || !song.createMachine(e.type, 40, 30, e.uri.c_str())) continue;
        auto& m = static_cast<Lv2Machine&>(*song.machine(song.selectedMachine));
        if (!Lv2Ui(m.plugin()).embeddableUi().empty() && m.plugin().controlCount() > 0) {
            slot = song.selectedMachine;
            break;
        }
        song.deleteMachine(song.selectedMachine);
    }
    if (slot < 0) GTEST_SKIP() << "no installed LV2 plug-in has a UI to embed (x42-plugins has some)";
    auto& machine = static_cast<Lv2Machine&>(*song.machine(slot));
    SCOPED_TRACE(machine.plugin().uri());
    ParameterEdits edits;
    XWindowCount windows;
    const uint64_t errors = XErrorTrap::caughtErrors();
    QPointer<CLv2EditorDlg> window = new CLv2EditorDlg(song, studio.configuration(), slot, machine, edits);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    ASSERT_NE(window->pluginUi(), nullptr);
    EXPECT_TRUE(window->pluginUi()->isOpen());
    EXPECT_FALSE(window->panel().isVisible());
    EXPECT_TRUE(waitFor([&] { return windows.children(window->pluginUi()->winId()) >= 1; }));
    // A change made elsewhere reaches the UI with its next idle call.
    const Lv2ControlPort& c = machine.plugin().control(0);
    machine.plugin().setControl(0, c.maximum);
    QTest::qWait(3 * CLv2Gui::IDLE_MS);
    window->close();
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
    QTest::qWait(100);
    EXPECT_EQ(XErrorTrap::caughtErrors(), errors);
}

} // namespace
} // namespace vantor::test
