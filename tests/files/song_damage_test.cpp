/*
 * Saves a song to memory, changes bytes at known offsets or cuts the file, then loads it and
 * checks how the loader reacts. Structural damage must be refused with one message and the user's
 * song left as it was, while single values out of range are brought back into range without a
 * message. Bad wires between machines are dropped one by one and the song still loads. Offsets
 * come from constants where the layout is fixed and from layoutOf where it depends on the
 * contents.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "files/song_file_fixture.h"

namespace vantor {
namespace {

using test::FileFixture;
using Bytes = std::vector<uint8_t>;

// The user's song before a load: a title, a machine, a file of its own.
void makeUsersSong(FileFixture& f) {
    std::strcpy(f.song->title, "Mine");
    // Lands in slot 1 of a new song, since the Master holds slot 0; expectUsersSong looks for it
    // there.
    f.addDummy("Kept");
    std::strcpy(f.song->editing.fileName, "mine.vnt");
    f.song->editing.hasFile = true;
}

// Checks each thing makeUsersSong set, so a load that wrote into the song before refusing the file
// would show.
void expectUsersSong(FileFixture& f) {
    EXPECT_STREQ(f.song->title, "Mine");
    EXPECT_TRUE(f.song->isActive(1));
    EXPECT_STREQ(f.song->machines[1]->name, "Kept");
    EXPECT_STREQ(f.song->editing.fileName, "mine.vnt");
    EXPECT_TRUE(f.song->editing.hasFile);
}

TEST(SongFileDamage, RefusedFilesLeaveTheSongItsFileNameAndHasFileUntouched) {
    struct Case {
        const char* what;
        // The saved song has one pattern of 64 lines, so fixed cuts hit known sections: the lines
        // run from byte 449 to 10689 and the wave layers start at 33137, which puts a cut at 5000
        // in a pattern and one at 20000 in the instruments. Counts are tried just outside their
        // range, such as -1 and 129 for patterns and 0 and 129 for lines.
        std::function<void(Bytes&)> damage;
        const char* message;
    } cases[] = {
        {"wrong magic", [](Bytes& b) { b[3] = 'X'; }, "Incorrect file format"},
        {"shorter than the magic", [](Bytes& b) { b.resize(5); }, "Incorrect file format"},
        {"ends in the header", [](Bytes& b) { b.resize(100); }, "it ends inside the song header"},
        {"ends in a pattern", [](Bytes& b) { b.resize(5000); }, "it ends inside the patterns"},
        {"ends in the instruments", [](Bytes& b) { b.resize(20000); }, "it ends inside the instruments"},
        {"ends in the wave layers", [](Bytes& b) { b.resize(test::AT_FIRST_LAYER_OF_NEW_SONG + 100); },
         "it ends inside the wave layers"},
        {"ends in the machines", [](Bytes& b) { b.resize(test::layoutOf(b).trailer - 1); },
         "it ends inside the machines"},
        {"pattern count 129", [](Bytes& b) { test::setI32At(b, test::AT_PATTERN_COUNT, 129); },
         "its pattern count is out of range"},
        {"pattern count -1", [](Bytes& b) { test::setI32At(b, test::AT_PATTERN_COUNT, -1); },
         "its pattern count is out of range"},
        {"line count 0", [](Bytes& b) { test::setI32At(b, test::AT_FIRST_PATTERN, 0); },
         "a pattern's line count is out of range"},
        {"line count 129", [](Bytes& b) { test::setI32At(b, test::AT_FIRST_PATTERN, 129); },
         "a pattern's line count is out of range"},
        {"layer longer than the file",
         [](Bytes& b) {
             // A layer with samples has more fields after its length. The 46 zero bytes supply
             // them, so the refusal comes from the 20000 claimed samples and not from later data
             // misread as fields.
             test::setI32At(b, test::AT_FIRST_LAYER_OF_NEW_SONG, 20000);
             b.insert(b.begin() + test::AT_FIRST_LAYER_OF_NEW_SONG + 4, 46, 0);  // name .. stereo
         },
         "a wave layer is longer than the file"},
        {"no Master", [](Bytes& b) { b[test::layoutOf(b).machineActive] = 0; }, "it has no Master"},
        {"Master outside slot 0",
         [](Bytes& b) { test::setI32At(b, test::layoutOf(b).records[1].offset - 4, MACHINE_MASTER); },
         "its Master is not in slot 0"},
        {"slot 0 not a Master",
         [](Bytes& b) { test::setI32At(b, test::layoutOf(b).records[0].offset - 4, MACHINE_DUMMY); },
         "its Master is not in slot 0"},
        {"plug-in table entry longer than the file",
         [](Bytes& b) {
             const size_t at = test::layoutOf(b).vstTable;
             b[at] = 1;
             // An entry starts with 128 bytes and a four-byte size, 132 in all. With those in
             // place, the claimed 1 << 28 bytes are what runs past the end.
             b.insert(b.begin() + at + 1, 132, 0);
             test::setI32At(b, at + 1 + 128, 1 << 28);
         },
         "it ends inside the plug-in table"},
    };
    for (const Case& c : cases) {
        FileFixture source;
        // Gives the file a second machine record, which the case with a Master outside slot 0
        // rewrites.
        source.addDummy("Other");
        Bytes bytes = source.save();
        c.damage(bytes);
        FileFixture f;
        makeUsersSong(f);
        EXPECT_FALSE(f.load(bytes)) << c.what;
        expectUsersSong(f);
        ASSERT_EQ(f.messages.messages.size(), 1u) << c.what;
        EXPECT_NE(f.messages.messages[0].text.find(c.message), std::string::npos) << c.what;
        EXPECT_EQ(f.messages.messages[0].caption, "Error");
    }
}

TEST(SongFileDamage, AFileCutInsideItsTrailingSectionsIsRefusedAndOneCutBetweenThemIsNot) {
    // After the machines: tempo-sync flags (255 bytes), sync lines (255 x 4), effect buses (64). Each
    // may be absent, none may be cut.
    FileFixture source;
    const int32_t fx = source.addDummy("Fx");
    ASSERT_TRUE(source.song->connect(fx, 0));
    source.song->effectBus[0] = uint8_t(fx);
    const Bytes whole = source.save();
    const size_t trailer = test::layoutOf(whole).trailer;
    ASSERT_EQ(whole.size(), trailer + 255 + 255 * 4 + 64);
    // The four places where a file may end, at 0, 255, 1275 and 1339 bytes after the machines. The
    // loop tries 1340 cuts, and the other 1336 must be refused.
    const std::set<size_t> ends = {trailer, trailer + 255, trailer + 255 * 5, whole.size()};
    for (size_t cut = trailer; cut <= whole.size(); ++cut) {
        FileFixture f;
        makeUsersSong(f);
        const bool loaded = f.load(Bytes(whole.begin(), whole.begin() + ptrdiff_t(cut)));
        ASSERT_EQ(loaded, ends.count(cut) == 1) << cut - trailer;
        if (loaded) {
            EXPECT_EQ(f.song->effectBus[0], fx);  // read or rebuilt, never taken from other bytes
            continue;
        }
        expectUsersSong(f);
        ASSERT_EQ(f.messages.messages.size(), 1u);
        const std::string& text = f.messages.messages[0].text;
        const char* where = cut < trailer + 255       ? "tempo-sync flags"
                            : cut < trailer + 255 * 5 ? "sync lines"
                                                      : "effect buses";
        // A cut at 100 must report "it ends inside the instruments' tempo-sync flags", and one at
        // 1300 "it ends inside the effect buses", without the prefix.
        EXPECT_NE(text.find(std::string("it ends inside the ") + (cut < trailer + 255 * 5 ? "instruments' " : "") + where),
                  std::string::npos)
            << text;
    }
}

// Play length is held to 1 to 128 and tracks to 4 to 32, and a tempo of 0 or -7 becomes 125. A
// tick length of 1 ends up as 32 ticks per beat, which gives 44100 * 60 / (125 * 32) = 661.5, cut
// to 661 samples. A pattern name that fills all 32 bytes loses the last one to the terminator.
TEST(SongFileDamage, OutOfRangeValuesAreRepaired) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::function<void(const Song&)> check;
    } cases[] = {
        {"playLength 0", [](Bytes& b) { test::setI32At(b, test::AT_PLAY_LENGTH, 0); },
         [](const Song& s) { EXPECT_EQ(s.playLength, 1); }},
        {"playLength 500", [](Bytes& b) { test::setI32At(b, test::AT_PLAY_LENGTH, 500); },
         [](const Song& s) { EXPECT_EQ(s.playLength, 128); }},
        {"tracks 2", [](Bytes& b) { test::setI32At(b, test::AT_TRACKS, 2); },
         [](const Song& s) { EXPECT_EQ(s.tracks, 4); }},
        {"tracks 99", [](Bytes& b) { test::setI32At(b, test::AT_TRACKS, 99); },
         [](const Song& s) { EXPECT_EQ(s.tracks, 32); }},
        {"bpm 0", [](Bytes& b) { test::setI32At(b, test::AT_BPM, 0); },
         [](const Song& s) { EXPECT_EQ(std::make_pair(s.bpm.load(), s.ticksPerBeat.load()), std::make_pair(125, 4)); }},
        {"bpm -7", [](Bytes& b) { test::setI32At(b, test::AT_BPM, -7); },
         [](const Song& s) { EXPECT_EQ(s.bpm, 125); }},
        {"tick length 1", [](Bytes& b) { test::setI32At(b, test::AT_TICK_LENGTH, 1); },
         [](const Song& s) { EXPECT_EQ(std::make_pair(s.ticksPerBeat.load(), s.samplesPerTick.load()), std::make_pair(32, 661)); }},
        {"pattern number 200", [](Bytes& b) { b[test::AT_PLAY_ORDER + 3] = 200; },
         [](const Song& s) { EXPECT_EQ(s.playOrder[3], 0); }},
        {"unterminated pattern name", [](Bytes& b) { std::memset(&b[test::AT_FIRST_PATTERN + 4], 'N', 32); },
         [](const Song& s) { EXPECT_EQ(std::string(s.patternName[0]), std::string(31, 'N')); }},
        {"bus naming no machine", [](Bytes& b) { b[test::AT_TICK_LENGTH + 4 + 1 + 7] = 99; },
         [](const Song& s) { EXPECT_EQ(s.generatorBus[7], EMPTY_BUS); }},
        {"trailing bytes", [](Bytes& b) { b.insert(b.end(), {1, 2, 3}); }, [](const Song&) {}},
    };
    for (const Case& c : cases) {
        FileFixture f;
        Bytes bytes = f.save();
        c.damage(bytes);
        ASSERT_TRUE(f.load(bytes)) << c.what;
        // The checks run in function objects that do not know their case, so the trace adds its
        // name to a failure.
        SCOPED_TRACE(c.what);
        c.check(*f.song);
        EXPECT_TRUE(f.messages.messages.empty());
    }
}

TEST(SongFileDamage, WiresToMissingMachinesOneSidedRepeatedOrClosingACycleAreDropped) {
    FileFixture f;
    const int32_t a = f.addDummy("A");
    const int32_t b = f.addDummy("B");
    ASSERT_TRUE(f.song->connect(a, b) && f.song->connect(b, 0));
    Machine& ma = f.at(a);
    Machine& mb = f.at(b);
    // b → a closes a cycle a → b → a.
    mb.outputs[1] = a;
    mb.outputConnected[1] = true;
    // The matching input end makes this wire complete, so the cycle is the only ground for
    // dropping it.
    ma.inputs[11] = b;
    ma.inputConnected[11] = true;
    // Wires to an inactive slot, to an out-of-range slot, to itself, one-sided, and a repeated one.
    ma.outputs[3] = 77;
    ma.outputConnected[3] = true;
    mb.inputs[4] = 300;
    mb.inputConnected[4] = true;
    ma.outputs[5] = a;
    ma.outputConnected[5] = true;
    f.at(0).inputs[2] = b + 5;
    f.at(0).inputConnected[2] = true;
    // Repeats the wire from b to 0 that connect already made; one of them may remain.
    mb.outputs[6] = 0;
    mb.outputConnected[6] = true;
    // Matches no real number of wires, so the loaded count has to come from the wires that were
    // kept.
    ma.inputCount = 40;
    const Bytes bytes = f.save();

    FileFixture g;
    ASSERT_TRUE(g.load(bytes));
    EXPECT_GT(g.wireVolume(a, b), 0.0f);
    EXPECT_GT(g.wireVolume(b, 0), 0.0f);
    // wireVolume gives -1 when there is no wire, so the sign tells presence from absence.
    EXPECT_LT(g.wireVolume(b, a), 0.0f);
    for (int32_t slot : {0, a, b}) {
        const Machine& m = g.at(slot);
        int inputs = 0, outputs = 0;
        for (int s = 0; s < MAX_CONNECTIONS; ++s) {
            inputs += m.inputConnected[s];
            outputs += m.outputConnected[s];
        }
        EXPECT_EQ(std::make_pair(m.inputCount, m.outputCount), std::make_pair(inputs, outputs)) << slot;
        // What remains is a to b and b to 0: b has an input and an output, a has one output and
        // slot 0 one input.
        EXPECT_EQ(inputs + outputs, slot == b ? 2 : 1) << slot;
    }
    g.player->start(0);
    g.player->render(1024);  // a graph that renders
}

} // namespace
} // namespace vantor
