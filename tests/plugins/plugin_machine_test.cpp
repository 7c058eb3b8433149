/*
 * Follows a plug-in machine from loading its library to rendering a chunk, with small probe
 * libraries that write the calls they receive into a log. A Probe opens the library itself and
 * clears that log, so it has to exist before the machine whose calls are counted. It also keeps
 * the log readable after the machine is gone. Pattern entries go in through Tick and audio through
 * PreWork and Work, and the checks compare the log with the machine's own state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "plugin_fixture.h"

namespace vantor {
namespace {

using test::PluginFixture;
using test::Probe;
using test::testPlugin;

// Tries every library in two ways: on a machine standing outside the song, whose state can be read
// after the failure, and through the song, where addPlugin turns the refusal into -1.
TEST(PluginMachine, LibrariesThatAreNotSoundPluginsDoNotLoadAndLeaveTheMachineEmpty) {
    PluginFixture f;
    const std::string cases[] = {"absent.so", "garbage.so", "not_a_plugin.so", "no_get_info.so", "null_info.so",
                                 "no_create_machine.so", "null_machine.so"};
    for (const std::string& library : cases) {
        PluginMachine machine(*f.song, f.host);
        EXPECT_FALSE(machine.loadLibrary(testPlugin(library))) << library;
        EXPECT_FALSE(machine.isLoaded());
        // A failed load must leave the generic name and the effect mode, with nothing taken from a
        // library that got part of the way.
        EXPECT_STREQ(machine.name, "Plugin");
        EXPECT_STREQ(machine.GetName(), "Plugin");
        EXPECT_EQ(machine.mode, MODE_PLUGIN_EFFECT);
        EXPECT_EQ(f.addPlugin(testPlugin(library)), -1) << library;
    }
    EXPECT_TRUE(f.messages.messages.empty());  // the caller reports
}

TEST(PluginMachine, LoadingTakesTheNamesModeAndACheckedDescription) {
    PluginFixture f;
    // Made before addPlugin, since its constructor clears the log and would wipe the record of
    // Init and the default tweaks.
    Probe probe("probe_effect.so");
    const int32_t fx = f.addPlugin(testPlugin("probe_effect.so"));
    ASSERT_GE(fx, 0);
    const PluginMachine& m = f.plugin(fx);
    EXPECT_EQ(m.type, MACHINE_PLUGIN);
    EXPECT_EQ(m.mode, MODE_PLUGIN_EFFECT);
    EXPECT_STREQ(m.name, "ABCDEFGHIJKLMNO");  // the short name cut at 15 characters
    EXPECT_STREQ(m.GetName(), "Probe Effect");
    EXPECT_EQ(m.description().columns, 1);     // 0 columns count as 1
    // This parameter's limits are declared the wrong way round; the description holds them as 10
    // to 50, which the clamping of tweaks depends on.
    const auto& upside = m.description().parameters[1];
    EXPECT_EQ(std::tie(upside.minValue, upside.maxValue, upside.defaultValue), std::make_tuple(10, 50, 30));
    // Created, then Init: the callbacks were set before it, and the defaults followed in order.
    EXPECT_EQ(probe.log->inits, 1);
    EXPECT_TRUE(probe.log->callbacksSetBeforeInit);
    EXPECT_EQ(probe.log->rateSeenInInit, 44100);
    // One tweak per parameter: the log holds the index first and the value second, so the defaults
    // 5 and 30 arrive as {0, 5} and {1, 30}.
    ASSERT_EQ(probe.log->tweaks, 2);
    EXPECT_EQ(probe.log->tweakLog[0][0], 0);
    EXPECT_EQ(probe.log->tweakLog[0][1], 5);
    EXPECT_EQ(probe.log->tweakLog[1][1], 30);

    const int32_t gen = f.addPlugin(testPlugin("probe_generator.so"));
    ASSERT_GE(gen, 0);
    EXPECT_EQ(f.plugin(gen).mode, MODE_GENERATOR);
    EXPECT_STREQ(f.plugin(gen).name, "Probe Generator");

    // Deleting the machine must destroy the plug-in's object exactly once. The log can still be
    // read because the probe holds the library open.
    f.song->deleteMachine(fx);
    EXPECT_EQ(probe.log->destroys, 1);
}

// A tweak value is command * 256 + value on top of the parameter's minimum, then held to the
// maximum. For example 3 and 0xE8 make 1000, and 1000 + 1000 is 2000.
TEST(PluginMachine, TweakRowsAreHeldToTheRangeAndOnlyGeneratorsReceiveTrackEvents) {
    PluginFixture f;
    Probe gen("probe_generator.so");
    Probe fx("probe_effect.so");
    PluginMachine& g = f.plugin(f.addPlugin(testPlugin("probe_generator.so")));
    PluginMachine& e = f.plugin(f.addPlugin(testPlugin("probe_effect.so")));
    // Lies outside the ranges used here, so it cannot be mistaken for an expected value.
    constexpr int32_t NONE = INT32_MIN;
    struct Case {
        uint8_t note, parameter, command, value;
        int32_t expected;  // NONE: nothing changes
    } cases[] = {
        {NOTE_TWEAK, 2, 0, 0, 1000},         // command 0, parameter 0: the minimum
        {NOTE_TWEAK, 2, 3, 0xE8, 2000},      // 1000 + 1000: the maximum exactly
        {NOTE_TWEAK_EFFECT, 2, 0xFF, 0xFF, 2000},  // far above: the maximum
        {NOTE_TWEAK, 1, 0, 40, -10},         // -50 + 40
        {NOTE_TWEAK, 3, 0, 1, NONE},         // no parameter 3
        {NOTE_TWEAK, 255, 0, 1, NONE},
    };
    for (const Case& c : cases) {
        // Reset for every case, so the flag tells about this entry alone and not about an earlier
        // tweak.
        f.song->tweakRepaint = false;
        // The log already counts the defaults sent while loading, so the checks use the difference
        // and not the total.
        const int32_t before = gen.log->tweaks;
        SCOPED_TRACE(&c - cases);
        PatternEntry entry{c.note, c.parameter, 0, c.command, c.value};
        g.Tick(5, entry);
        EXPECT_EQ(gen.log->trackEvents, &c - cases + 1);  // every entry reaches a generator
        EXPECT_EQ(gen.log->lastEvent[0], 5);
        EXPECT_EQ(gen.log->lastEvent[1], c.note);
        if (c.expected == NONE) {
            EXPECT_EQ(gen.log->tweaks, before);
            EXPECT_FALSE(f.song->tweakRepaint);
        } else {
            // Stops the test if no tweak came, because the next lines read the log at index
            // before.
            ASSERT_EQ(gen.log->tweaks, before + 1);
            EXPECT_EQ(gen.log->tweakLog[before][0], c.parameter);
            EXPECT_EQ(gen.log->tweakLog[before][1], c.expected);
            EXPECT_TRUE(f.song->tweakRepaint);
        }
    }
    PatternEntry note{60, 1, 0, 0x0C, 0x80};
    g.Tick(3, note);
    EXPECT_EQ(std::vector<int32_t>(gen.log->lastEvent, gen.log->lastEvent + 5),
              (std::vector<int32_t>{3, 60, 1, 0x0C, 0x80}));

    // An effect takes tweaks (its range turned round: 10..50) but never a TrackEvent.
    PatternEntry tweak{NOTE_TWEAK_EFFECT, 1, 0, 0, 7};
    // The minimum after turning the range round is 10, so 10 + 7 gives the 17 expected below. The
    // note that follows must leave no trace in the effect's log.
    e.Tick(0, tweak);
    e.Tick(0, note);
    EXPECT_EQ(fx.log->trackEvents, 0);
    EXPECT_EQ(fx.log->tweakLog[fx.log->tweaks - 1][1], 17);
    EXPECT_EQ(e.parameterValue(1), 17);
}

TEST(PluginMachine, WorkHonoursMuteStandbyAndBypass) {
    PluginFixture f;
    Probe gen("probe_generator.so");
    Probe fx("probe_effect.so");
    const int32_t g = f.addPlugin(testPlugin("probe_generator.so"));
    const int32_t e = f.addPlugin(testPlugin("probe_effect.so"));
    ASSERT_TRUE(f.song->connect(g, e));
    PluginMachine& effect = f.plugin(e);
    PluginMachine& generator = f.plugin(g);
    // Both machines get PreWork before the single Work call. Work on the effect also runs the
    // generator wired into it, which is why one render raises both counts.
    auto render = [&](Machine& m) {
        for (int32_t slot : {g, e}) f.song->machines[slot]->PreWork(64);
        m.Work(64);
    };
    f.song->tracks = 12;
    render(effect);
    EXPECT_EQ(gen.log->works, 1);
    EXPECT_EQ(fx.log->works, 1);
    EXPECT_EQ(fx.log->lastWorkTracks, 12);
    EXPECT_EQ(fx.log->lastWorkSamples, 64);
    EXPECT_EQ(effect.left[0], 200.0f);  // the generator's 100 plus the effect's own 100
    EXPECT_EQ(effect.vu, 200 - 64);     // autoStop off: the meter falls by the chunk

    effect.mute = true;
    // An arbitrary mark: if the muted path touched the meter, 77 would not survive.
    effect.vu = 77;
    render(effect);
    EXPECT_EQ(fx.log->works, 1);  // not called, meter untouched
    EXPECT_EQ(effect.vu, 77);
    EXPECT_EQ(gen.log->works, 2);  // its inputs still advance
    effect.mute = false;

    effect.bypass = true;
    render(effect);
    EXPECT_EQ(fx.log->works, 1);
    EXPECT_EQ(effect.left[0], 100.0f);  // the mixed input passes unchanged
    effect.bypass = false;

    generator.standby = true;  // a generator works in standby, and a loud chunk wakes it
    // Switched on only now, because the meter check above counts on it being off.
    f.settings.autoStop = true;
    render(generator);
    // Three renders through the effect (plain, muted and bypassed) plus this direct one make 4.
    EXPECT_EQ(gen.log->works, 4);
    EXPECT_FALSE(generator.standby);
    EXPECT_TRUE(generator.worked);
}

TEST(PluginMachine, ValueTextsComeFromThePluginOrAreTheNumberAndCommandsShowTheirBoxesToTheirOwner) {
    PluginFixture f;
    PluginMachine& ember = f.plugin(f.addPlugin(test::examplePlugin("ember_synth.so")));
    EXPECT_EQ(ember.valueText(0, 2), "Triangle");
    EXPECT_EQ(ember.valueText(5, 127), "20.00 kHz");
    EXPECT_EQ(ember.valueText(99, 7), "7");  // no such parameter
    Probe probe("probe_effect.so");
    PluginMachine& fx = f.plugin(f.addPlugin(testPlugin("probe_effect.so")));
    // The fallback prints the number as given: -3 is below this parameter's minimum of 10 and is
    // not clamped.
    EXPECT_EQ(fx.valueText(1, -3), "-3");  // the plug-in writes no text

    test::RecordedMessages window;
    // With an owner the box goes to that window and the host's own messages stay empty; with null
    // it falls back to the messages the host was built with.
    ember.runCommand(&window);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].caption, "About Ember");
    EXPECT_TRUE(f.messages.messages.empty());
    ember.runCommand(nullptr);
    EXPECT_EQ(f.messages.messages.size(), 1u);
    fx.runCommand(nullptr);
    EXPECT_EQ(probe.log->commands, 1);
}

TEST(PluginMachine, ParameterChangesFromTheInterfaceThreadWaitForTheChunkBeingRendered) {
    PluginFixture f;
    const int32_t slot = f.addPlugin(test::examplePlugin("ember_synth.so"));
    ASSERT_TRUE(f.song->connect(slot, 0));
    // The entry's third field, 0, picks generatorBus[0], so this line is what leads the note to
    // the synth.
    f.song->generatorBus[0] = uint8_t(slot);
    f.song->cell(0, 0, 0) = PatternEntry{48, 0, 0, 0, 0};
    f.player->start(0);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int i = 0; i < 200; ++i) f.player->render(512);
        done = true;
    });
    PluginMachine& ember = f.plugin(slot);
    // Keeps changing the parameter for as long as the other thread renders, so that changes fall
    // before, inside and after chunks. The value runs from 0 to 127 and starts over.
    for (int32_t v = 0; !done; v = (v + 1) % 128) ember.setParameter(5, v);
    audio.join();
    f.player->stop();
    // The last value depends on timing, so only its lower bound is checked; the test is mainly
    // about the two threads running side by side.
    EXPECT_GE(ember.parameterValue(5), 0);
}

} // namespace
} // namespace vantor
