// LV2 machines in the song file: the length-prefixed block, controls by symbol, state, and the
// Dummy that keeps the block of a plug-in that is missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "lv2_fixture.h"

namespace vantor {
namespace {

using test::GAIN;
using test::Lv2Fixture;
using test::STATEFUL;
using test::TONE;

// An instrument through an effect into the Master, a stateful instrument beside them, with controls
// off their defaults and the stateful one's worker answered.
struct ThreeMachines {
    // Tick and work are called directly, without the player, so the song is still unplayed when a
    // test saves it. The stateful machine's first chunk sends note 20 to the worker and the second
    // takes in the answer, 40, which becomes part of its saved state.
    explicit ThreeMachines(Lv2Fixture& f) {
        Song& song = *f.song;
        tone = f.add(MACHINE_LV2_INSTRUMENT, TONE, 10, 20);
        gain = f.add(MACHINE_LV2_EFFECT, GAIN, 30, 40);
        stateful = f.add(MACHINE_LV2_INSTRUMENT, STATEFUL, 50, 60);
        EXPECT_TRUE(tone > 0 && gain > 0 && stateful > 0);
        EXPECT_TRUE(song.connect(tone, gain) && song.connect(gain, 0) && song.connect(stateful, 0));
        song.generatorBus[0] = uint8_t(tone);
        song.generatorBus[1] = uint8_t(stateful);
        song.effectBus[0] = uint8_t(gain);
        f.set(tone, "level", 0.75f);
        f.set(tone, "cutoff", 5000.0f);
        f.set(gain, "level", 0.5f);
        f.set(gain, "offset", 0.125f);
        PatternEntry note{20, 0, 1, 0, 0};
        f.lv2(stateful).Tick(0, note);
        f.work(stateful, 16);  // asks; the answer (40) reaches the plug-in with the next run
        f.work(stateful, 16);
        // Notes 40 to 54 on the even lines, with parameters 0x80 to 0xB8 and so velocities 64 to
        // 92.
        for (int32_t line = 0; line < 16; line += 2)
            song.cell(0, line, 0) = PatternEntry{uint8_t(40 + line), 0, 0, 0x0C, uint8_t(0x80 + 4 * line)};
        // Bus 0 means effect bus 0 here, the gain. 0x6000 of 0xFFFF is about 0.375 of the level's
        // range, so playing the song moves that control off the 0.5 set above.
        song.cell(0, 9, 1) = PatternEntry{NOTE_TWEAK_EFFECT, 0, 0, 0x60, 0};  // the effect's level
        song.patternLines[0] = 16;
    }
    int32_t tone, gain, stateful;
};

TEST(Lv2SongFile, ASongOfLv2MachinesSavesLoadsAndRendersTheSameBytes) {
    Lv2Fixture f;
    const ThreeMachines s(f);
    const std::vector<uint8_t> saved = f.save();
    const std::vector<uint8_t> before = test::renderBytes(f, 16 * 5292);
    ASSERT_NE(std::count(before.begin(), before.end(), uint8_t(0)), std::ptrdiff_t(before.size()));

    Lv2Fixture g;
    ASSERT_TRUE(g.load(saved));
    EXPECT_TRUE(g.messages.messages.empty());
    EXPECT_EQ(g.at(s.tone).type, MACHINE_LV2_INSTRUMENT);
    EXPECT_EQ(g.at(s.gain).type, MACHINE_LV2_EFFECT);
    EXPECT_EQ(g.at(s.gain).x, 30);
    EXPECT_EQ(g.value(s.tone, "level"), 0.75f);
    EXPECT_EQ(g.value(s.tone, "cutoff"), 5000.0f);
    EXPECT_EQ(g.value(s.gain, "offset"), 0.125f);
    for (const auto& [source, destination] : {std::pair{s.tone, s.gain}, std::pair{s.gain, 0}})
        EXPECT_EQ(g.wireVolume(source, destination), f.wireVolume(source, destination)) << source;
    EXPECT_EQ(g.wireVolume(s.stateful, 0), 32768.0f);
    // No note is sent to this song, so 40/256 can come only from the restored state.
    g.work(s.stateful, 16);  // its state came back with the song
    EXPECT_EQ(g.at(s.stateful).leftBuffer()[0], 40.0f / 256.0f);
    EXPECT_EQ(g.save(), saved);

    // A third song is loaded for the render because g has already run a chunk of its stateful
    // machine.
    Lv2Fixture h;
    ASSERT_TRUE(h.load(saved));
    EXPECT_EQ(test::renderBytes(h, 16 * 5292), before);
}

TEST(Lv2SongFile, ControlsFindTheirPortsBySymbolWhenThePluginReorderedThem) {
    Lv2Fixture f;
    const int32_t gain = f.add(MACHINE_LV2_EFFECT, GAIN);
    ASSERT_GT(gain, 0);
    f.set(gain, "level", 0.5f);
    f.set(gain, "offset", 0.125f);
    // In this bundle "offset" comes first. Values restored by position would come back swapped,
    // the level as 0.125 and the offset as 0.5.
    Lv2Fixture g(VANTOR_TEST_LV2_REORDERED_DIR);
    ASSERT_TRUE(g.load(f.save()));
    ASSERT_EQ(g.at(gain).type, MACHINE_LV2_EFFECT);
    EXPECT_EQ(g.plugin(gain).control(0).symbol, "offset");
    EXPECT_EQ(g.value(gain, "level"), 0.5f);
    EXPECT_EQ(g.value(gain, "offset"), 0.125f);
}

TEST(Lv2SongFile, AMissingPluginLeavesADummyThatKeepsItsBlockByteForByteWithOneMessageAPlugin) {
    Lv2Fixture f;
    const ThreeMachines s(f);
    // A second machine of the same plug-in: four machines turn into Dummies, but three messages
    // are expected, one for each missing plug-in in the order of their slots.
    const int32_t second = f.add(MACHINE_LV2_INSTRUMENT, TONE, 70, 80);
    ASSERT_TRUE(f.song->connect(second, s.gain));
    const std::vector<uint8_t> saved = f.save();

    Lv2Fixture g(VANTOR_TEST_LV2_CRASH_DIR);  // none of these plug-ins there
    ASSERT_TRUE(g.load(saved));
    for (int32_t slot : {s.tone, s.gain, s.stateful, second}) EXPECT_EQ(g.at(slot).type, MACHINE_DUMMY) << slot;
    EXPECT_STREQ(g.at(s.gain).name, f.at(s.gain).name);
    EXPECT_EQ(g.wireVolume(s.tone, s.gain), f.wireVolume(s.tone, s.gain));
    EXPECT_EQ(g.wireVolume(s.gain, 0), f.wireVolume(s.gain, 0));
    std::vector<std::string> texts;
    for (const auto& m : g.messages.messages) {
        texts.push_back(m.text);
        EXPECT_EQ(m.caption, "Loading Error");
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Missing LV2 plug-in \"" + TONE + "\"",
                                               "Missing LV2 plug-in \"" + GAIN + "\"",
                                               "Missing LV2 plug-in \"" + STATEFUL + "\""}));
    EXPECT_EQ(g.save(), saved);

    // Moved and with a wire turned down, the Dummy still writes the block, its place and wires as
    // they are now.
    g.at(s.gain).x = 99;
    // A wire's volume is kept at its destination, so the input that comes from the second tone has
    // to be searched for among the Dummy's inputs.
    Machine& dummy = g.at(s.gain);
    for (int i = 0; i < MAX_CONNECTIONS; ++i)
        if (dummy.inputConnected[i] && dummy.inputs[i] == second) dummy.inputVolume[i] = dummy.inputVolume[i] * 0.5f;
    // With the plug-ins present again, the kept block becomes a real effect with its old offset,
    // while its place and the halved wire are those given to the Dummy.
    Lv2Fixture h;
    ASSERT_TRUE(h.load(g.save()));
    EXPECT_EQ(h.at(s.gain).type, MACHINE_LV2_EFFECT);
    EXPECT_EQ(h.at(s.gain).x, 99);
    EXPECT_EQ(h.wireVolume(second, s.gain), f.wireVolume(second, s.gain) * 0.5f);
    EXPECT_EQ(h.wireVolume(s.tone, s.gain), f.wireVolume(s.tone, s.gain));
    EXPECT_EQ(h.value(s.gain, "offset"), 0.125f);
}

TEST(Lv2SongFile, AReaderSkipsALengthPrefixedBlockOfATypeItDoesNotKnowAndWritesItBack) {
    Lv2Fixture f;
    const int32_t gain = f.add(MACHINE_LV2_EFFECT, GAIN);
    const int32_t after = f.addDummy("After");
    ASSERT_TRUE(gain > 0 && f.song->connect(gain, after));
    std::vector<uint8_t> bytes = f.save();
    const auto layout = test::layoutOf(bytes);
    // The machine's type is the four bytes before its block. 11 and 12 are the LV2 types, so 13 is
    // unknown, and the reader has just the block's length to find the next machine by.
    test::setI32At(bytes, layout.records[1].offset - 4, 13);
    Lv2Fixture g;
    ASSERT_TRUE(g.load(bytes));
    EXPECT_EQ(g.at(gain).type, MACHINE_DUMMY);
    // The machine after the unknown one is read correctly only if exactly the block's length was
    // skipped.
    EXPECT_STREQ(g.at(after).name, "After");
    ASSERT_EQ(g.messages.messages.size(), 1u);
    EXPECT_NE(g.messages.messages[0].text.find("Unknown machine type 13"), std::string::npos);
    EXPECT_EQ(g.save(), bytes);
}

// Damages one field at a time. A wrong block length leaves no way to find the next record, so the
// whole load fails. Damage inside a block of sound length costs that one machine, which becomes a
// Dummy with one message.
TEST(Lv2SongFile, ADamagedBlockIsRefusedOrReplacedWithoutReadingPastIt) {
    Lv2Fixture f;
    const int32_t gain = f.add(MACHINE_LV2_EFFECT, GAIN);
    ASSERT_GT(gain, 0);
    const std::vector<uint8_t> saved = f.save();
    const size_t block = test::layoutOf(saved).records[1].offset;  // the block's length
    // The block starts with its four-byte length, then the common record of 401 bytes, which is
    // why a length of 400 is one too short. The version byte follows, then the URI's length in two
    // bytes, low byte first.
    const size_t tail = block + 4 + 401;                            // its version byte
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        bool loads;
    };
    for (const Case& c : {Case{"length shorter than the common record", block, 400, false},
                          Case{"length past the end of the file", block, 1 << 30, false},
                          Case{"unknown version", tail, 9, true},
                          Case{"URI longer than the block", tail + 1, 0x7FFF, true}}) {
        std::vector<uint8_t> bytes = saved;
        if (c.at == block) test::setI32At(bytes, c.at, c.value);
        else bytes[c.at] = uint8_t(c.value), bytes[c.at + 1] = uint8_t(c.value >> 8);
        // The line above writes two bytes, but the version is one. The second is the low byte of
        // the URI's length and is put back, so that the version alone is wrong in this case.
        if (c.at == tail) bytes[c.at + 1] = saved[c.at + 1];
        Lv2Fixture g;
        EXPECT_EQ(g.load(bytes), c.loads) << c.what;
        if (!c.loads) continue;
        EXPECT_EQ(g.at(gain).type, MACHINE_DUMMY) << c.what;
        ASSERT_EQ(g.messages.messages.size(), 1u) << c.what;
        EXPECT_NE(g.messages.messages[0].text.find("damaged"), std::string::npos) << c.what;
    }
}

} // namespace
} // namespace vantor
