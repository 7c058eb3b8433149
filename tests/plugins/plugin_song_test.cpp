// Native plug-in machines in the song file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "plugin_fixture.h"

namespace vantor {
namespace {

using test::PluginFixture;
using test::Probe;
using test::testPlugin;

TEST(PluginSongFile, ASongOfEveryExampleMachineRendersTheSameBytesAfterASaveAndLoad) {
    PluginFixture f;
    Song& song = *f.song;
    const int32_t synth = f.addPlugin(test::examplePlugin("ember_synth.so"), 10, 20);
    const int32_t chorus = f.addPlugin(test::examplePlugin("ensemble_chorus.so"), 30, 40);
    const int32_t reverb = f.addPlugin(test::examplePlugin("hall_reverb.so"), 50, 60);
    // A failed load gives -1, so checking the lowest of the three slots covers them all.
    ASSERT_GE(std::min({synth, chorus, reverb}), 0);
    ASSERT_TRUE(song.connect(synth, chorus) && song.connect(chorus, reverb) && song.connect(reverb, 0));
    // Pattern entries name machines by bus position, not by slot: 0 is generatorBus[0], the synth,
    // and 64 is effectBus[0], the chorus.
    song.generatorBus[0] = uint8_t(synth);
    song.effectBus[0] = uint8_t(chorus);
    song.effectBus[1] = uint8_t(reverb);
    f.plugin(synth).setParameter(0, 1);    // square
    f.plugin(synth).setParameter(17, 40);  // glide
    f.plugin(reverb).setParameter(2, 50);  // decay
    f.plugin(chorus).setParameter(6, 70);  // mix
    const uint8_t notes[] = {48, 55, 60, 63, 67};
    // Notes go round tracks 0 to 2 and note-offs land on 3 to 5, which leaves track 7 free for the
    // two tweaks below.
    for (int32_t line = 0; line < 16; ++line) {
        const int32_t track = line % 3;
        song.cell(0, line, track) = PatternEntry{notes[line % 5], 0, 0, 0x0C, uint8_t(0x40 + 8 * line)};
        if (line % 4 == 3) song.cell(0, line, 3 + track) = PatternEntry{NOTE_OFF, 255, 0, 0, 0};
    }
    song.cell(0, 8, 7) = PatternEntry{NOTE_TWEAK, 5, 0, 0, 100};         // the synth's cutoff
    song.cell(0, 12, 7) = PatternEntry{NOTE_TWEAK_EFFECT, 0, 64, 0, 90};  // the chorus's rate
    song.patternLines[0] = 16;
    const std::vector<uint8_t> saved = f.save();
    // Sixteen lines of 5292 samples, then 44100 more so that the reverb's tail is compared too:
    // 128772 in all.
    const std::vector<uint8_t> before = test::renderBytes(f, 16 * 5292 + 44100);

    PluginFixture g;
    ASSERT_TRUE(g.load(saved));
    EXPECT_TRUE(g.messages.messages.empty());
    for (int32_t slot : {synth, chorus, reverb}) {
        ASSERT_EQ(g.at(slot).type, MACHINE_PLUGIN) << slot;
        EXPECT_STREQ(g.at(slot).GetName(), f.at(slot).GetName());
        EXPECT_STREQ(g.at(slot).name, f.at(slot).name);
    }
    EXPECT_EQ(g.plugin(synth).parameterValue(17), 40);
    EXPECT_EQ(g.at(synth).mode, MODE_GENERATOR);
    const std::vector<uint8_t> after = test::renderBytes(g, 16 * 5292 + 44100);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_TRUE(before == after);
    // Two silent renders would also be equal, so the peak has to show that the machines really
    // sounded. The bytes are copied into a float because the byte buffer must not be read through
    // a float pointer.
    float loudest = 0.0f;
    for (size_t i = 0; i + 4 <= before.size(); i += 4) {
        float v;
        std::memcpy(&v, &before[i], 4);
        ASSERT_TRUE(std::isfinite(v));
        loudest = std::max(loudest, std::fabs(v));
    }
    EXPECT_GT(loudest, 1000.0f);
    EXPECT_EQ(g.plugin(synth).parameterValue(5), 100);  // the tweak row played in both
    // Both songs have been rendered once by now, so both carry the tweaked values and their files
    // can match.
    EXPECT_TRUE(g.save() == f.save());
}

// The probe's own data: a u32 length, then that many bytes.
const std::vector<uint8_t> EMPTY_PROBE_DATA = {0, 0, 0, 0};
// For example {1, 2, 3} becomes a 4-byte length of 3 followed by the three bytes, 7 bytes in all.
std::vector<uint8_t> probeData(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> data;
    test::putI32(data, int32_t(bytes.size()));
    for (uint8_t b : bytes) data.push_back(b);
    return data;
}

// Each case saves a dummy, rewrites its block in the saved bytes as a native plug-in's with the
// chosen values, and loads the result into a second song. The plug-in has three parameters with
// defaults 10, 0 and 1500.
TEST(PluginSongFile, StoredValuesBeyondTheParametersAreDroppedAndMissingOnesKeepTheirDefaults) {
    struct Case {
        std::vector<int32_t> stored;
        std::vector<int32_t> expected;
    } cases[] = {
        {{11, -22, 1600, 99, 98}, {11, -22, 1600}},
        {{11}, {11, 0, 1500}},
        {{}, {10, 0, 1500}},
        {{500, -500, 0}, {100, -50, 1000}},  // damaged values are held to the ranges
    };
    for (const Case& c : cases) {
        PluginFixture f;
        const int32_t slot = f.addDummy("Probe");
        ASSERT_TRUE(f.song->connect(slot, 0));
        auto bytes = f.save();
        // The name is stored in capitals while the file is probe_generator.so, so the load only
        // works if the path map ignores case.
        ASSERT_TRUE(test::makeNativeBlock(bytes, slot, "PROBE_GENERATOR.SO", c.stored, probeData({1, 2, 3})));
        // Opened before the load, so that the cleared record then holds the calls of this load
        // alone.
        Probe probe("probe_generator.so");
        PluginFixture g;
        ASSERT_TRUE(g.load(bytes));
        ASSERT_EQ(g.at(slot).type, MACHINE_PLUGIN);
        EXPECT_TRUE(g.messages.messages.empty());
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(g.plugin(slot).parameterValue(i), c.expected[i]) << i;
        EXPECT_STREQ(g.at(slot).name, "Probe");  // the stored name, not the plug-in's
        EXPECT_EQ(g.wireVolume(slot, 0), 1.0f);
        EXPECT_TRUE(probe.log->readOk);
        // Also shows that surplus values were skipped and not merely ignored: had 99 and 98 stayed
        // unread, the plug-in would have taken 99 as its data length.
        EXPECT_EQ(probe.log->dataLength, 3u);
    }
}

TEST(PluginSongFile, PluginDataIsMeasuredByThePluginEvenWhereItLooksLikeMachineFields) {
    // 400 zero bytes of plug-in data would pass for a machine's common fields; the block is the
    // song's last, so nothing after it tells the search apart.
    for (const bool last : {true, false}) {
        PluginFixture f;
        const int32_t a = f.addDummy("A");
        const int32_t b = f.addDummy("B");
        ASSERT_TRUE(f.song->connect(a, b) && f.song->connect(b, 0));
        // A pan set by hand shows up after loading only if the fields around the plug-in's data
        // were found at the right place.
        f.at(last ? b : a).SetPan(100);
        auto bytes = f.save();
        const int32_t native = last ? b : a;
        ASSERT_TRUE(test::makeNativeBlock(bytes, native, "probe_effect.so", {5, 30},
                                          probeData(std::vector<uint8_t>(400, 0))));
        Probe probe("probe_effect.so");
        PluginFixture g;
        ASSERT_TRUE(g.load(bytes));
        EXPECT_EQ(g.at(native).type, MACHINE_PLUGIN);
        EXPECT_EQ(g.at(native).pan, 100);
        EXPECT_EQ(g.wireVolume(a, b), 1.0f);
        EXPECT_EQ(g.wireVolume(b, 0), 1.0f);
        EXPECT_EQ(probe.log->dataLength, 400u);
        // The check measured with a machine of its own, and destroyed it.
        EXPECT_EQ(probe.log->creates, 2);
        // The second machine is the song's own, still alive because g has not gone out of scope.
        EXPECT_EQ(probe.log->destroys, 1);
    }
}

TEST(PluginSongFile, ARefusedFileLeavesTheSongAndNoPluginBehind) {
    PluginFixture f;
    const int32_t slot = f.addDummy("Probe");
    auto bytes = f.save();
    ASSERT_TRUE(test::makeNativeBlock(bytes, slot, "probe_effect.so", {5, 30}, probeData({9})));
    bytes.resize(bytes.size() - 64 - 255 * 5 - 200);  // cut inside the block's common fields
    Probe probe("probe_effect.so");
    PluginFixture g;
    // The title marks the song that was there before, so a load that replaced anything ahead of
    // its failure would be noticed.
    std::snprintf(g.song->title, sizeof g.song->title, "Kept");
    EXPECT_FALSE(g.load(bytes));
    EXPECT_STREQ(g.song->title, "Kept");
    EXPECT_FALSE(g.song->isActive(slot));
    // Compares the two counts with each other, not with a fixed number: however many machines the
    // load made before it gave up, none may remain.
    EXPECT_EQ(probe.log->creates, probe.log->destroys);
    ASSERT_EQ(g.messages.messages.size(), 1u);
    EXPECT_EQ(g.messages.messages[0].caption, "Error");
}

// Chains three machines whose libraries are known, unknown and deleted. Only the first may load;
// the other two must keep name, place and wires as dummies, so that the song's routing survives.
TEST(PluginSongFile, LibrariesThePathMapDoesNotKnowAreMissingAndBecomeDummies) {
    test::TempDir dir;
    const std::string copy = dir.file("Probe_Copy.so");
    std::filesystem::copy_file(testPlugin("probe_effect.so"), copy);
    PluginFixture f;
    const int32_t known = f.addDummy("Known", 1, 2);
    const int32_t outside = f.addDummy("Outside", 3, 4);  // on disk, but in no plug-in directory
    const int32_t gone = f.addDummy("Gone", 5, 6);        // in the map, since removed from disk
    ASSERT_TRUE(f.song->connect(known, outside) && f.song->connect(outside, gone) && f.song->connect(gone, 0));
    // The wire from outside lies in gone's last input slot. 0.5 is exact as a float and differs
    // from the 1.0 of the other wires, so a mixed-up wire shows.
    f.at(gone).inputVolume[MAX_CONNECTIONS - 1] = 0.5f;
    auto bytes = f.save();
    ASSERT_TRUE(test::makeNativeBlock(bytes, known, "probe_effect.so", {1, 20}, EMPTY_PROBE_DATA));
    // This name is a full path. The map does hold probe_generator.so and the file exists, yet the
    // path finds nothing, because the map is asked by file name.
    ASSERT_TRUE(test::makeNativeBlock(bytes, outside, testPlugin("probe_generator.so"), {1}, EMPTY_PROBE_DATA));
    ASSERT_TRUE(test::makeNativeBlock(bytes, gone, "probe_copy.so", {1, 20}, EMPTY_PROBE_DATA));

    PluginFixture g;
    // Added first and deleted after, so the lookup succeeds and it is the loading that fails.
    g.host.pathMap().add(copy, PluginKind::Native);
    std::filesystem::remove(copy);
    ASSERT_TRUE(g.load(bytes));
    EXPECT_EQ(g.at(known).type, MACHINE_PLUGIN);
    ASSERT_EQ(g.messages.messages.size(), 2u);  // one per missing machine
    EXPECT_EQ(g.messages.messages[0].text, "Missing native Plug-in \"" + testPlugin("probe_generator.so") + "\"");
    EXPECT_EQ(g.messages.messages[1].text, "Missing native Plug-in \"probe_copy.so\"");
    for (int32_t slot : {outside, gone}) {
        EXPECT_EQ(g.at(slot).type, MACHINE_DUMMY);
        // Both dummies count as effects, even the one whose block named a generator library.
        EXPECT_EQ(g.at(slot).mode, MODE_PLUGIN_EFFECT);
    }
    EXPECT_STREQ(g.at(outside).name, "Outside");
    EXPECT_EQ(std::tie(g.at(gone).x, g.at(gone).y), std::make_tuple(5, 6));
    EXPECT_EQ(g.wireVolume(known, outside), 1.0f);
    EXPECT_EQ(g.wireVolume(outside, gone), 0.5f);
    EXPECT_EQ(g.wireVolume(gone, 0), 1.0f);
}

} // namespace
} // namespace vantor
