// LV2 plug-ins' own windows on a real X server, from installed plug-ins (whichever are installed):
// a UI this host can embed (an X11 UI, or one suil wraps) inside the machine's window, and a UI
// with a window of its own (external-UI widget or ui:showInterface) beside it.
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
#include "plugins/lv2/lv2_external_ui.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/lv2/lv2_world.h"
#include "plugins/native/plugin_host.h"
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


// Many UIs draw with OpenGL: its driver modules stay mapped, as for the VST editors.
void keepGlDriversMapped() {
    for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
}

// The library of the plug-in's UI `uri`, and what such UIs draw text with, stay mapped once
// unloaded, so that what they keep for the life of the process is traced to them.
void keepUiLibraryMapped(const Lv2Plugin& plugin, const std::string& uri) {
    for (const char* library : {"libpango-1.0.so.0", "libpangocairo-1.0.so.0", "libcairo.so.2"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    LilvUIs* uis = lilvApi().plugin_get_uis(plugin.lilvPlugin());
    VANTOR_LILV_FOREACH(uis, i, uis) {
        const LilvUI* ui = lilvApi().uis_get(uis, i);
        if (uri == lilvApi().node_as_uri(lilvApi().ui_get_uri(ui)))
            dlopen(lv2FilePath(lilvApi().ui_get_binary_uri(ui)).c_str(), RTLD_NOW | RTLD_NODELETE);
    }
    lilvApi().uis_free(uis);
}

// Whether the plug-in of `uri` describes a UI of the class `uiClass` (read without instantiating it).
bool describesUi(Lv2World& world, const std::string& uri, const char* uiClass) {
    const LilvPlugin* plugin = world.find(uri);
    if (!plugin) return false;
    LilvNode* kind = lilvApi().new_uri(world.lilv(), uiClass);
    LilvUIs* uis = lilvApi().plugin_get_uis(plugin);
    bool found = false;
    VANTOR_LILV_FOREACH(uis, i, uis) found = found || lilvApi().ui_is_a(lilvApi().uis_get(uis, i), kind);
    lilvApi().uis_free(uis);
    lilvApi().node_free(kind);
    return found;
}

// Places a machine of the first installed LV2 plug-in with controls that `fits` (of those that
// describe a UI of `uiClass`, when given); -1 when none does.
int32_t firstInstalled(Studio& studio, const std::function<bool(Lv2Plugin&)>& fits, const char* uiClass = nullptr) {
    studio.buildCatalogue();
    Song& song = studio.song();
    for (const CatalogueEntry& e : studio.catalogue().entries()) {
        if (!isLv2Type(e.type) || (uiClass && !describesUi(studio.pluginHost().lv2(), e.uri, uiClass))) continue;
        if (!song.createMachine(e.type, 40, 30, e.uri.c_str())) continue;
        auto& m = static_cast<Lv2Machine&>(*song.machine(song.editing.selectedMachine));
        if (m.plugin().controlCount() > 0 && fits(m.plugin())) return song.editing.selectedMachine;
        song.deleteMachine(song.editing.selectedMachine);
    }
    return -1;
}

TEST(Lv2UiOnX11, APluginsOwnUiOpensInsideTheWindowIsKeptInStepAndClosesCleanly) {
    keepGlDriversMapped();
    RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    Song& song = studio.song();
    const int32_t slot = firstInstalled(studio, [](Lv2Plugin& p) { return !Lv2Ui(p).embeddableUi().empty(); });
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

TEST(Lv2UiOnX11, AnInstalledPluginsWindowOfItsOwnOpensBesideTheKnobPanelFollowsAndCloses) {
    keepGlDriversMapped();
    RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    Song& song = studio.song();
    // Only plug-ins that describe an external-UI widget are instantiated: some others keep memory
    // for the life of the process once loaded.
    const int32_t slot = firstInstalled(
        studio, [](Lv2Plugin& p) { return Lv2Ui(p).embeddableUi().empty() && !Lv2ExternalUi(p).availableUi().empty(); },
        Lv2ExternalUi::WIDGET_URI);
    if (slot < 0) GTEST_SKIP() << "no installed LV2 plug-in has only a UI of its own window (x42-plugins has some)";
    auto& machine = static_cast<Lv2Machine&>(*song.machine(slot));
    SCOPED_TRACE(machine.plugin().uri());
    keepUiLibraryMapped(machine.plugin(), Lv2ExternalUi(machine.plugin()).availableUi());
    ParameterEdits edits;
    XWindowCount windows;
    const int before = windows.shownTopLevels();
    const uint64_t errors = XErrorTrap::caughtErrors();
    QPointer<CLv2EditorDlg> window = new CLv2EditorDlg(song, studio.configuration(), slot, machine, edits);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    EXPECT_TRUE(window->panel().isVisible());
    ASSERT_NE(window->externalUi(), nullptr);
    ASSERT_TRUE(window->externalUi()->isOpen());
    // Its window is shown beside ours, and lives through idle calls and a change made elsewhere.
    EXPECT_TRUE(waitFor([&] { return windows.shownTopLevels() >= before + 2; })) << before;
    const Lv2ControlPort& c = machine.plugin().control(0);
    machine.plugin().setControl(0, c.maximum);
    QTest::qWait(5 * CLv2Gui::IDLE_MS);
    EXPECT_TRUE(window->externalUi()->isOpen());
    // Closed by its own window's close button: unloaded; "Show Plug-in Window" opens it again.
    const std::string title = window->model().title();
    ASSERT_GE(windows.askToClose(title.c_str(), window->winId()), 1) << title;
    EXPECT_TRUE(waitFor([&] { return !window->externalUi()->isOpen(); }));
    EXPECT_TRUE(waitFor([&] { return windows.shownTopLevels() == before + 1; })) << before;
    window->showUiAction()->trigger();
    EXPECT_TRUE(window->externalUi()->isOpen());
    EXPECT_TRUE(waitFor([&] { return windows.shownTopLevels() >= before + 2; })) << before;
    window->close();
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
    // Closing ours hides and unloads it.
    EXPECT_TRUE(waitFor([&] { return windows.shownTopLevels() == before; })) << before;
    EXPECT_EQ(XErrorTrap::caughtErrors(), errors);
}

} // namespace
} // namespace vantor::test
