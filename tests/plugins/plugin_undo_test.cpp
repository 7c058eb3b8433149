// Undo of what the user does to native plug-in machines: their parameters from the windows, and
// the machines deleted and created, which come back with their plug-in's state.
#include <gtest/gtest.h>

#include "editor/machines/machine_changes.h"
#include "editor/machines/machine_properties.h"
#include "editor/machines/machine_view_listener.h"
#include "editor/plugin_windows/native_parameter_source.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/undo/undo_history.h"
#include "engine/file_stream.h"
#include "files/song_file.h"
#include "plugin_fixture.h"

namespace vantor {
namespace {

struct PluginUndoFixture : test::PluginFixture {
    PluginUndoFixture() {
        slot = addPlugin(test::examplePlugin("ember_synth.so"), 40, 60);
        EXPECT_GT(slot, 0);
        EXPECT_TRUE(song->connect(slot, 0));
        edits.changed = [this](const ParameterChange& c) {
            recordPluginParameter(&history, *song, c.slot, c.index, c.before, c.after);
        };
    }
    std::vector<uint8_t> saved() const {
        FileStream file;
        file.createMemory();
        writeSong(*song, file);
        return file.written();
    }
    UndoHistory history;
    ParameterEdits edits;
    int32_t slot = -1;
};

TEST(PluginUndo, AKnobsRunOfChangesIsOneStepAndUndoSetsTheValueBack) {
    PluginUndoFixture f;
    NativeParameterSource source(f.plugin(f.slot), f.slot);
    const std::vector<uint8_t> before = f.saved();
    const int32_t original = source.value(5);
    for (int32_t v : {original + 3, original + 9, original + 5}) f.edits.set(source, 5, v);
    const std::vector<uint8_t> after = f.saved();
    ASSERT_NE(before, after);
    EXPECT_EQ(f.history.undoCount(), 1u);
    EXPECT_EQ(f.history.undoText(), "Undo Plug-in Parameter");
    f.history.undo();
    EXPECT_EQ(source.value(5), original);
    EXPECT_EQ(f.saved(), before);
    f.history.redo();
    EXPECT_EQ(f.saved(), after);
}

TEST(PluginUndo, ADeletedPluginMachineComesBackWithItsStateAndWires) {
    PluginUndoFixture f;
    NativeParameterSource(f.plugin(f.slot), f.slot).setValue(5, 17);
    const std::vector<uint8_t> before = f.saved();
    MachineViewListener window;
    MachineProperties properties(*f.song, f.slot, window);
    properties.setHistory(&f.history);
    ASSERT_TRUE(properties.confirmDelete());
    properties.finish(false);
    ASSERT_FALSE(f.song->isActive(f.slot));
    const std::vector<uint8_t> after = f.saved();
    f.history.undo();
    ASSERT_TRUE(f.song->isActive(f.slot));
    EXPECT_EQ(f.song->machine(f.slot)->type, MACHINE_PLUGIN);
    EXPECT_EQ(f.plugin(f.slot).parameterValue(5), 17);
    EXPECT_EQ(f.saved(), before);
    f.history.redo();
    EXPECT_EQ(f.saved(), after);
}

} // namespace
} // namespace vantor
