#include <gtest/gtest.h>

#include <filesystem>

#include "plugin_fixture.h"
#include "plugins/native/native_preset_target.h"
#include "editor/plugin_windows/preset_dialog_model.h"
#include "scan_fixture.h"

namespace vantor {
namespace {

using NativePresets = test::TempDirFixture;

// The preset file lives beside the library, so the library is copied somewhere writable.
TEST_F(NativePresets, SaveChangeAndUseReachTheMachineHeldToItsRanges) {
    test::PluginFixture f;
    const std::string library = copy(test::testPlugin("probe_generator.so"), "probe_generator.so");
    f.host.pathMap().add(library, PluginKind::Native);
    const int32_t slot = f.addPlugin(library);
    ASSERT_GE(slot, 0);
    PluginMachine& machine = f.plugin(slot);
    NativePresetTarget target(machine);

    PresetDialogModel model(target, f.messages);
    model.open();
    EXPECT_EQ(model.filePath(), (dir / "probe_generator.prs").string());
    EXPECT_EQ(model.workingCopy().values, (std::vector<int32_t>{10, 0, 1500}));
    model.save("defaults");

    machine.setParameter(0, 99);
    PresetDialogModel again(target, f.messages);
    again.open();
    ASSERT_EQ(again.presets().size(), 1u);
    again.select(0);
    again.use();
    EXPECT_EQ(machine.parameterValue(0), 10);

    // A hand-made preset beyond the ranges is held to them when applied.
    again.sendPreset({"wild", {1000, -1000, 0}});
    EXPECT_EQ(machine.parameterValue(0), 100);
    EXPECT_EQ(machine.parameterValue(1), -50);
    EXPECT_EQ(machine.parameterValue(2), 1000);
    EXPECT_TRUE(f.messages.messages.empty());
}

} // namespace
} // namespace vantor
