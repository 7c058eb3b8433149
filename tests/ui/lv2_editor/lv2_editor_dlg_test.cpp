// An LV2 machine's parameter window over a plug-in whose UI has a window of its own (the test
// bundle's gain: a windowless external-UI widget that sets "level" to 3 on its first run and closes
// itself on its third).
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <memory>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "plugins/native/plugin_host.h"
#include "plugins/lv2/lv2_machine.h"
#include "support/test_song.h"
#include "ui/dialog_driver.h"
#include "ui/lv2_editor/lv2_editor_dlg.h"
#include "ui/plugins/knob_panel_widget.h"

namespace vantor {
namespace {

TEST(Lv2EditorDlg, APluginsOwnWindowOpensBesideTheKnobPanelIsIdledAndReopensAfterClosingItself) {
    test::RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    studio.pluginHost().lv2().addBundle("urn:vantor:test:gain", VANTOR_TEST_LV2_DIR "/vantor-test.lv2");
    Song& song = studio.song();
    ASSERT_TRUE(song.createMachine(MACHINE_LV2_EFFECT, 40, 30, "urn:vantor:test:gain"));
    const int32_t slot = song.selectedMachine;
    auto& machine = static_cast<Lv2Machine&>(*song.machine(slot));
    ParameterEdits edits;
    auto window = std::make_unique<CLv2EditorDlg>(song, studio.configuration(), slot, machine, edits);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    EXPECT_EQ(window->pluginUi(), nullptr);
    EXPECT_TRUE(window->panel().isVisible());
    ASSERT_NE(window->externalUi(), nullptr);
    ASSERT_NE(window->showUiAction(), nullptr);
    EXPECT_TRUE(window->externalUi()->isOpen());
    // Its write reaches the machine; then it closes itself and is unloaded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->externalUi()->isOpen(); }, test::LONG_WAIT_MS));
    EXPECT_EQ(machine.plugin().controlValue(machine.plugin().controlIndex("level")), 3.0f);
    window->showUiAction()->trigger();
    EXPECT_TRUE(window->externalUi()->isOpen());
    window->close();
    EXPECT_FALSE(window->externalUi()->isOpen());
}

} // namespace
} // namespace vantor
