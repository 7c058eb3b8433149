// Plug-in UIs with windows of their own (the external-UI widget and ui:showInterface), driven as
// the parameter window drives them, over the test bundle's windowless UIs; and events a UI sends.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "editor/lv2_window/lv2_machine_window.h"
#include "editor/machines/machine_changes.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/undo/undo_history.h"
#include "lv2_fixture.h"
#include "plugins/lv2/lv2_external_ui.h"

namespace vantor {
namespace {

using test::Lv2Fixture;

struct TestUiCounts {
    int instances, shows, hides, runs, cleanups, events;
    float lastEvent[8];
    char title[64];
};

// The test UIs' library, held loaded so that their counts outlive the host's use of it.
struct TestUiLibrary {
    TestUiLibrary() : handle(dlopen(VANTOR_TEST_LV2_DIR "/vantor-test.lv2/test_lv2_ui.so", RTLD_NOW | RTLD_LOCAL)) {}
    ~TestUiLibrary() {
        if (handle) dlclose(handle);
    }
    TestUiCounts& counts(int which) {
        auto f = reinterpret_cast<void* (*)(int)>(dlsym(handle, "vantor_test_ui_counts"));
        return *static_cast<TestUiCounts*>(f(which));
    }
    void* handle;
};

TEST(Lv2ExternalUi, ShowsRunsWritesControlsAndClosesFromEitherSide) {
    struct Case {
        int32_t type;
        const char* plugin;
        int which;
        uint32_t written;      // the port the UI writes on its first idle call
        float writtenValue, before;
        const char* symbol;    // of the control changed elsewhere
        uint32_t port;
    };
    for (const Case& c : {Case{MACHINE_LV2_EFFECT, "urn:vantor:test:gain", 0, 4, 3.0f, 1.0f, "offset", 5},
                          Case{MACHINE_LV2_INSTRUMENT, "urn:vantor:test:tone", 1, 4, 500.0f, 1000.0f, "level", 3}}) {
        SCOPED_TRACE(c.plugin);
        TestUiLibrary library;
        ASSERT_NE(library.handle, nullptr) << dlerror();
        TestUiCounts& counts = library.counts(c.which);
        std::memset(&counts, 0, sizeof counts);
        Lv2Fixture f;
        const int32_t slot = f.add(c.type, c.plugin);
        ASSERT_GT(slot, 0);
        UndoHistory history;
        ParameterEdits edits;
        edits.changed = [&](const ParameterChange& change) { recordPluginParameter(&history, *f.song, change); };
        Lv2MachineWindow window(*f.song, slot, f.lv2(slot), edits);
        Lv2ExternalUi ui(f.plugin(slot));
        EXPECT_EQ(ui.availableUi(), std::string(c.plugin) + "#ui");
        ASSERT_TRUE(ui.open(window.title(), [&](int32_t control, float value) { window.setFromPlugin(control, value); }));
        EXPECT_EQ(counts.instances, 1);
        EXPECT_EQ(counts.shows, 1);
        EXPECT_EQ(counts.lastEvent[c.written], c.before);  // told the current values on opening
        if (c.which == 0) {
            EXPECT_STREQ(counts.title, window.title().c_str());
        }

        // The UI's write reaches the machine as a user's change.
        EXPECT_TRUE(ui.idle());
        EXPECT_EQ(counts.runs, 1);
        EXPECT_EQ(f.plugin(slot).portValue(c.written), c.writtenValue);
        const int events = counts.events;
        f.set(slot, c.symbol, 0.5f);
        EXPECT_TRUE(ui.idle());
        if (c.which == 1) {
            // The tone's UI sent a note-on as an atom: it sounds in the next run at the new level.
            std::array<float, 4> left{}, right{};
            f.plugin(slot).run(4, nullptr, nullptr, left.data(), right.data());
            EXPECT_EQ(left[0], 0.5f);
        }
        EXPECT_EQ(counts.lastEvent[c.port], 0.5f);
        EXPECT_EQ(counts.events, events + 1);  // its own write is not echoed back
        history.undo();
        EXPECT_EQ(f.plugin(slot).portValue(c.written), c.before);

        // Closed by the plug-in: no hide, then unloaded.
        EXPECT_FALSE(ui.idle());
        EXPECT_FALSE(ui.idle());
        ui.close();
        EXPECT_EQ(counts.hides, 0);
        EXPECT_EQ(counts.cleanups, 1);

        // Closed by the host: hidden first.
        ASSERT_TRUE(ui.open(window.title(), [](int32_t, float) {}));
        ui.close();
        EXPECT_FALSE(ui.isOpen());
        EXPECT_EQ(counts.hides, 1);
        EXPECT_EQ(counts.cleanups, 2);
    }
}

TEST(Lv2ExternalUi, UiEventsReachOnlyAtomInputsWithinTheirSize) {
    Lv2Fixture f;
    const int32_t tone = f.add(MACHINE_LV2_INSTRUMENT, test::TONE);
    ASSERT_GT(tone, 0);
    const uint32_t midi = f.world.urids().midiEvent;
    const uint8_t note[3] = {0x90, 60, 127};
    std::array<uint8_t, Lv2Plugin::UI_EVENT_MAX + 1> large{};
    EXPECT_FALSE(f.plugin(tone).queueUiEvent(3, midi, note, 3));  // a control port
    EXPECT_FALSE(f.plugin(tone).queueUiEvent(0, midi, large.data(), static_cast<uint32_t>(large.size())));
    // A full queue refuses. One run takes what its sequence holds and leaves the rest queued for the
    // next runs: the room it frees is less than the whole queue, the runs after it free all of it.
    Lv2Plugin& plugin = f.plugin(tone);
    const auto fill = [&] {
        int n = 0;
        while (n < 10000 && plugin.queueUiEvent(0, midi, note, 3)) ++n;
        return n;
    };
    const int queued = fill();
    EXPECT_LT(queued, 10000);
    std::array<float, 4> left{}, right{};
    plugin.run(4, nullptr, nullptr, left.data(), right.data());
    EXPECT_EQ(left[0], 1.0f);
    const int freed = fill();
    EXPECT_GT(freed, 0);
    EXPECT_LT(freed, queued);
    for (int run = 0; run < 8; ++run) plugin.run(4, nullptr, nullptr, left.data(), right.data());
    EXPECT_EQ(fill(), queued);
}

TEST(Lv2ExternalUi, APluginWithoutSuchAUiHasNone) {
    Lv2Fixture f;
    const int32_t slot = f.add(MACHINE_LV2_EFFECT, "urn:vantor:test:nothing");
    ASSERT_GT(slot, 0);
    Lv2ExternalUi ui(f.plugin(slot));
    EXPECT_EQ(ui.availableUi(), "");
    EXPECT_FALSE(ui.open("title", [](int32_t, float) {}));
    EXPECT_FALSE(ui.idle());
}

} // namespace
} // namespace vantor
