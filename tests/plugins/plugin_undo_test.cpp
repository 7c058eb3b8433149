// Undo of what the user does to native plug-in machines: their parameters from the windows, and
// the machines deleted and created, which come back with their plug-in's state.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "editor/machines/machine_changes.h"
#include "editor/machines/machine_properties.h"
#include "editor/machines/machine_view.h"
#include "editor/machines/machine_view_listener.h"
#include "editor/plugin_windows/native_parameter_source.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/undo/undo_history.h"
#include "editor/vst_editor/vst_parameter_source.h"
#include "editor/vst_editor/vst_plugin_controls.h"
#include "engine/disk/file_stream.h"
#include "files/song_file.h"
#include "plugin_fixture.h"
#include "plugins/vst/vst_machine.h"
#include "test_vst_log.h"

namespace vantor {
namespace {

struct PluginUndoFixture : test::PluginFixture {
    PluginUndoFixture() {
        slot = addPlugin(test::examplePlugin("ember_synth.so"), 40, 60);
        EXPECT_GT(slot, 0);
        EXPECT_TRUE(song->connect(slot, 0));
        for (const char* name : {"vst_gain.so", "vst_chunks.so"}) host.pathMap().add(testVst(name), PluginKind::Vst);
        edits.changed = [this](const ParameterChange& c) {
            recordPluginParameter(&history, *song, c);
        };
    }
    std::vector<uint8_t> saved() const {
        FileStream file;
        file.createMemory();
        writeSong(*song, file);
        return file.written();
    }
    static std::string testVst(const std::string& name) { return std::string(VANTOR_TEST_VST_DIR) + "/" + name; }
    int32_t addVst(const std::string& name) {
        if (!song->createMachine(MACHINE_VST_EFFECT, 200, 60, testVst(name).c_str())) return -1;
        return song->selectedMachine;
    }
    VstPlugin& vst(int32_t vstSlot) { return static_cast<VstMachine&>(*song->machines[vstSlot]).plugin(); }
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

// The windows show a VST parameter rounded to 0..1000: undo must give back the plug-in's own float.
TEST(PluginUndo, AVstSlidersRunIsOneStepAndUndoGivesThePluginsFloatBack) {
    PluginUndoFixture f;
    const int32_t gain = f.addVst("vst_gain.so");
    ASSERT_GT(gain, 0);
    ASSERT_TRUE(f.song->connect(gain, 0));
    const float exact = 0.123456f;
    f.vst(gain).setParameter(0, exact);
    VstPluginControls controls(f.vst(gain), gain);
    VstParameterSource source(controls);
    const std::vector<uint8_t> before = f.saved();
    for (int32_t v : {300, 700, 650}) f.edits.set(source, 0, v);
    f.edits.setRandom(source, 0, 12345);
    const std::vector<uint8_t> after = f.saved();
    ASSERT_NE(before, after);
    ASSERT_EQ(f.history.undoCount(), 1u);
    EXPECT_EQ(f.history.undoText(), "Undo Plug-in Parameter");
    f.history.undo();
    EXPECT_EQ(f.vst(gain).getParameter(0), exact);
    EXPECT_EQ(f.saved(), before);
    f.history.redo();
    EXPECT_EQ(f.vst(gain).getParameter(0), 12345.0f / 32768.0f);
    EXPECT_EQ(f.saved(), after);
    // Another parameter is a step of its own.
    f.edits.set(source, 1, 900);
    EXPECT_EQ(f.history.undoCount(), 2u);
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

// Open instances of the chunk-keeping test plug-in (its library stays mapped, so all loads share it).
struct OpenChunkPlugins {
    OpenChunkPlugins() {
        library.open(PluginUndoFixture::testVst("vst_chunks.so"), true);
        auto logOf = library.function<test::TestVstLogProc>("testVstLog");
        log = logOf ? logOf() : nullptr;
        if (log) *log = test::TestVstLog{};
    }
    int32_t count() const { return log ? log->instances : -1; }
    DynamicLibrary library;
    test::TestVstLog* log = nullptr;
};

void deleteMachine(PluginUndoFixture& f, int32_t slot) {
    MachineViewListener window;
    MachineProperties properties(*f.song, slot, window);
    properties.setHistory(&f.history);
    ASSERT_TRUE(properties.confirmDelete());
    properties.finish(false);
    ASSERT_FALSE(f.song->isActive(slot));
}

// A VST machine cannot be built again from its record: the step keeps the machine itself, plug-in
// open, and undo puts the same object back with its wires, parameters and chunk.
TEST(PluginUndo, ADeletedVstMachineComesBackAsItWasAndGoesWhenTheStepIsDropped) {
    OpenChunkPlugins open;
    PluginUndoFixture f;
    const int32_t vst = f.addVst("vst_chunks.so");
    ASSERT_GT(vst, 0);
    ASSERT_TRUE(f.song->connect(f.slot, vst));
    ASSERT_TRUE(f.song->connect(vst, 0));
    f.vst(vst).setParameter(2, 0.75f);  // also the chunk's text
    const Machine* object = f.song->machine(vst);
    const std::vector<uint8_t> before = f.saved();
    const int32_t opened = open.count();
    ASSERT_GE(opened, 1);

    deleteMachine(f, vst);
    const std::vector<uint8_t> after = f.saved();
    EXPECT_EQ(f.history.undoText(), "Undo Delete Machine");
    EXPECT_EQ(open.count(), opened);  // held by the step
    f.history.undo();
    ASSERT_EQ(f.song->machine(vst), object);
    EXPECT_EQ(f.vst(vst).getParameter(2), 0.75f);
    EXPECT_EQ(f.saved(), before);
    f.history.redo();
    EXPECT_EQ(f.saved(), after);
    f.history.undo();
    EXPECT_EQ(f.saved(), before);

    // Redone and then forgotten (New clears the history): the machine and its plug-in go.
    f.history.redo();
    f.history.clear();
    EXPECT_EQ(open.count(), opened - 1);
}

TEST(PluginUndo, ACreatedVstMachineIsTakenOutAndPutBackAsTheSameObject) {
    struct Chooser : MachineViewListener {
        std::optional<NewMachineChoice> chooseNewMachine() override {
            return NewMachineChoice{MACHINE_VST_EFFECT, PluginUndoFixture::testVst("vst_chunks.so"), false};
        }
    };
    OpenChunkPlugins open;
    PluginUndoFixture f;
    Chooser chooser;
    MachineView view(*f.song);
    view.setListener(&chooser);
    view.setHistory(&f.history);
    const std::vector<uint8_t> before = f.saved();
    const int32_t opened = open.count();
    view.addMachine();
    const int32_t vst = f.song->selectedMachine;
    ASSERT_TRUE(f.song->isActive(vst) && f.song->machine(vst)->isVst());
    const Machine* object = f.song->machine(vst);
    const std::vector<uint8_t> after = f.saved();
    EXPECT_EQ(f.history.undoText(), "Undo New Machine");
    f.history.undo();
    EXPECT_FALSE(f.song->isActive(vst));
    EXPECT_EQ(f.saved(), before);
    f.history.redo();
    EXPECT_EQ(f.song->machine(vst), object);
    EXPECT_EQ(f.saved(), after);

    // Undone, then a new step clears the redo side: the held machine is closed.
    f.history.undo();
    EXPECT_EQ(open.count(), opened + 1);
    NativeParameterSource knobs(f.plugin(f.slot), f.slot);
    f.edits.set(knobs, 5, knobs.value(5) + 1);
    EXPECT_EQ(open.count(), opened);
}

// The held machine goes out and comes back under the song lock and is closed outside it while the
// audio thread renders (run under ThreadSanitizer by `make test`).
TEST(PluginUndoWhilePlaying, AVstMachineGoesAndComesBackBesideTheAudioThread) {
    PluginUndoFixture f;
    const int32_t vst = f.addVst("vst_gain.so");
    ASSERT_GT(vst, 0);
    ASSERT_TRUE(f.song->connect(f.slot, vst));
    ASSERT_TRUE(f.song->connect(vst, 0));
    f.song->generatorBus[0] = uint8_t(f.slot);
    f.song->cell(0, 0, 0) = PatternEntry{48, 0, 0, 0, 0};
    f.player->start(0);
    std::atomic<bool> stop{false};
    std::atomic<int> chunks{0};
    std::thread audio([&] {
        while (!stop) {
            f.player->render(256);
            ++chunks;
        }
    });
    deleteMachine(f, vst);
    for (int round = 1; round <= 20; ++round) {
        f.history.undo();
        f.history.redo();
        while (chunks < round * 5) std::this_thread::yield();
    }
    f.history.clear();  // closes the plug-in while the audio thread renders
    stop = true;
    audio.join();
    f.player->stop();
    EXPECT_FALSE(f.song->isActive(vst));
}

} // namespace
} // namespace vantor
