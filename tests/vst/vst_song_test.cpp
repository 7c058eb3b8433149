// VST machines in the song file: the table, the blocks, the chunk section and missing plug-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "plugins/vst/vst_song_data.h"
#include "vst_fixture.h"

namespace vantor {
namespace {

using test::VstFixture;

size_t find(const std::vector<uint8_t>& bytes, const std::string& text) {
    const auto it = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return it == bytes.end() ? std::string::npos : size_t(it - bytes.begin());
}

// An instrument playing through an effect into the Master, with parameters off their defaults.
struct InstrumentThroughEffect {
    explicit InstrumentThroughEffect(VstFixture& f, const char* effect = "vst_gain.so") {
        Song& song = *f.song;
        synth = f.addVst(MACHINE_VST_INSTRUMENT, "vst_tone.so", 10, 20);
        fx = f.addVst(MACHINE_VST_EFFECT, effect, 30, 40);
        EXPECT_TRUE(synth > 0 && fx > 0 && song.connect(synth, fx) && song.connect(fx, 0));
        song.generatorBus[0] = uint8_t(synth);
        song.effectBus[0] = uint8_t(fx);
        f.vst(synth).plugin().setParameter(0, 0.75f);
        f.vst(fx).plugin().setParameter(0, 0.3f);
        f.vst(synth).plugin().setParameter(3, 0.125f);
        for (int32_t line = 0; line < 16; line += 2)
            song.cell(0, line, line % 4) = PatternEntry{uint8_t(40 + line), 0, 0, 0x0C, uint8_t(0x80 + 4 * line)};
        song.cell(0, 7, 0) = PatternEntry{NOTE_OFF, 255, 0, 0, 0};
        song.cell(0, 9, 5) = PatternEntry{NOTE_TWEAK_EFFECT, 0, 1, 0x60, 0};  // the effect's gain
        song.patternLines[0] = 16;
    }
    int32_t synth = -1;
    int32_t fx = -1;
};

TEST(VstSongFile, ASongOfAnInstrumentThroughAnEffectSavesLoadsAndRendersTheSameBytes) {
    VstFixture f;
    InstrumentThroughEffect setup(f);
    const std::vector<uint8_t> saved = f.save();
    const std::vector<uint8_t> before = test::renderBytes(f, 16 * 5292);

    VstFixture g;
    ASSERT_TRUE(g.load(saved));
    EXPECT_TRUE(g.messages.messages.empty());
    ASSERT_TRUE(g.song->machine(setup.synth) && g.song->machine(setup.fx));
    EXPECT_EQ(g.at(setup.synth).type, MACHINE_VST_INSTRUMENT);
    EXPECT_EQ(g.at(setup.fx).type, MACHINE_VST_EFFECT);
    EXPECT_STREQ(g.at(setup.synth).name, "Test Tone Instr");
    EXPECT_EQ(g.at(setup.fx).x, 30);
    EXPECT_EQ(g.vst(setup.synth).plugin().getParameter(0), 0.75f);
    EXPECT_EQ(g.vst(setup.synth).plugin().getParameter(3), 0.125f);
    EXPECT_EQ(g.vst(setup.fx).plugin().getParameter(0), 0.3f);
    for (const auto& [source, destination] : {std::pair{setup.synth, setup.fx}, std::pair{setup.fx, 0}})
        EXPECT_EQ(g.wireVolume(source, destination), f.wireVolume(source, destination)) << source;
    EXPECT_EQ(g.wireVolume(setup.fx, 0), 32768.0f);
    EXPECT_EQ(g.save(), saved);
    const std::vector<uint8_t> after = test::renderBytes(g, 16 * 5292);
    EXPECT_EQ(after, before);
    EXPECT_NE(std::count(before.begin(), before.end(), 0), ptrdiff_t(before.size()));
}

TEST(VstSongFile, TheTableListsThePluginsInSlotOrder) {
    VstFixture f;
    for (int i = 0; i < 5; ++i) f.addDummy("filler");
    f.song->deleteMachine(2);
    f.song->deleteMachine(5);
    ASSERT_EQ(f.addVst(MACHINE_VST_EFFECT, "vst_gain.so"), 2);
    ASSERT_EQ(f.addVst(MACHINE_VST_INSTRUMENT, "vst_tone.so"), 5);
    f.addDummy("last");  // slot 2 was the lower one: the instrument in slot 5 comes second
    const std::vector<uint8_t> saved = f.save();
    const size_t gain = find(saved, "vst_gain.so");
    const size_t tone = find(saved, "vst_tone.so");
    ASSERT_NE(gain, std::string::npos);
    ASSERT_NE(tone, std::string::npos);
    // present, 128-byte name, count 4, four values; then the next entry
    EXPECT_EQ(saved[gain - 1], 1);
    EXPECT_EQ(tone, gain + 128 + 4 + 4 * 4 + 1);
    EXPECT_EQ(f.vst(2).tableIndex, 0);
    EXPECT_EQ(f.vst(5).tableIndex, 1);
}

TEST(VstSongFile, ProgramChunksRoundTripAndASongWithoutThemEndsAtTheEffectBuses) {
    VstFixture f;
    InstrumentThroughEffect plain(f);
    const std::vector<uint8_t> withoutChunks = f.save();

    VstFixture g;
    InstrumentThroughEffect chunky(g, "vst_chunks.so");
    g.vst(chunky.fx).plugin().setParameter(2, 0.625f);  // the plug-in's chunk is its state text
    const std::vector<uint8_t> saved = g.save();
    // The marker, the chunk, then the trailer naming the chunk's machine.
    const std::string state = "state 0.625000";
    const size_t at = withoutChunks.size();
    ASSERT_EQ(saved.size(), at + 1 + 4 + state.size() + 8 + 1 + 4);
    EXPECT_EQ(saved[at], CHUNKS_WITH_OWNERS);
    EXPECT_EQ(test::i32At(saved, at + 1), int32_t(state.size()));
    EXPECT_EQ(std::string(saved.begin() + at + 5, saved.begin() + at + 5 + state.size()), state);
    EXPECT_EQ(std::string(saved.end() - 13, saved.end() - 5), "VNTCHOWN");
    EXPECT_EQ(saved[saved.size() - 5], chunky.fx);
    EXPECT_EQ(test::i32At(saved, saved.size() - 4), 1);

    VstFixture h;
    ASSERT_TRUE(h.load(saved));
    // Loading set the table's values (the plug-in's state became "state 0.3..."), then the chunk.
    EXPECT_EQ(h.save(), saved);

    // Cut anywhere after its marker, the section is refused; without the marker it is absent.
    for (size_t cut = at; cut < saved.size(); ++cut) {
        VstFixture k;
        ASSERT_EQ(k.load(std::vector<uint8_t>(saved.begin(), saved.begin() + ptrdiff_t(cut))), cut == at) << cut - at;
        if (cut > at) {
            EXPECT_NE(k.messages.messages.at(0).text.find("it ends inside the plug-in chunks"), std::string::npos);
        }
    }
}

TEST(VstSongFile, AMissingPluginBecomesADummyKeepingItsNameAndWires) {
    VstFixture f;
    InstrumentThroughEffect setup(f);
    std::vector<uint8_t> saved = f.save();
    const size_t name = find(saved, "vst_gain.so");
    const struct {
        const char* fileName;
        std::string message;
    } cases[] = {
        {"VST_Gain.so", ""},                                    // found in any case
        {"Not_Here.so", "Missing VST plug-in \"not_here.so\""},  // not found: the lower-cased name
        {"vst_null_entry.so", "Missing VST plug-in \"" + test::testVst("vst_null_entry.so") + "\""},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = saved;
        std::memset(&bytes[name], 0, 128);
        std::memcpy(&bytes[name], c.fileName, std::strlen(c.fileName));
        VstFixture g;
        ASSERT_TRUE(g.load(bytes)) << c.fileName;
        if (c.message.empty()) {
            EXPECT_TRUE(g.messages.messages.empty());
            EXPECT_EQ(g.at(setup.fx).type, MACHINE_VST_EFFECT);
            continue;
        }
        ASSERT_EQ(g.messages.messages.size(), 1u) << c.fileName;
        EXPECT_EQ(g.messages.messages[0].text, c.message);
        EXPECT_EQ(g.messages.messages[0].caption, "Loading Error");
        Machine& dummy = g.at(setup.fx);
        EXPECT_EQ(dummy.type, MACHINE_DUMMY);
        EXPECT_STREQ(dummy.name, "Test Effect");
        EXPECT_EQ(dummy.x, 30);
        EXPECT_GE(g.wireVolume(setup.synth, setup.fx), 0.0f);
        EXPECT_GE(g.wireVolume(setup.fx, 0), 0.0f);
        EXPECT_EQ(g.at(setup.synth).type, MACHINE_VST_INSTRUMENT);  // the other plug-in still loads
    }
}

TEST(VstSongFile, BlocksNamingNoLoadedEntryBecomeDummies) {
    VstFixture f;
    InstrumentThroughEffect setup(f);
    std::vector<uint8_t> saved = f.save();
    // The effect's block ends with present byte, table index and spare byte; the Master follows
    // no VST block, so the effect's tail is found from the file's end: effect buses (64), sync
    // lines (255 × 4), tempo sync (255), then the tail's 6 bytes.
    const size_t tail = saved.size() - 64 - 255 * 4 - 255 - 6;
    ASSERT_EQ(test::i32At(saved, tail + 1), 1);  // the effect holds entry 1
    for (int32_t index : {7, -1, 1 << 30, 0}) {
        std::vector<uint8_t> bytes = saved;
        test::setI32At(bytes, tail + 1, index);
        VstFixture g;
        ASSERT_TRUE(g.load(bytes));
        // Entry 0 belongs to the instrument, which takes it first: the effect cannot have it too.
        EXPECT_EQ(g.at(setup.fx).type, MACHINE_DUMMY) << index;
        EXPECT_EQ(g.at(setup.synth).type, MACHINE_VST_INSTRUMENT);
    }
    std::vector<uint8_t> absent = saved;
    absent[tail] = 0;
    VstFixture g;
    ASSERT_TRUE(g.load(absent));
    EXPECT_EQ(g.at(setup.fx).type, MACHINE_DUMMY);
}

} // namespace
} // namespace vantor
