/*
 * Checks how a song loads when its file holds plug-ins or machine types that cannot be created,
 * and how stored wire volumes turn into live ones. The file tests build a song from plain dummies,
 * save it to bytes, patch those bytes into the wanted block and load them into a second fixture.
 * Where saving matters, that fixture saves again and a third one loads the result. The last test
 * skips the file: it sets the stored entries by hand and calls restoreWires itself.
 */
#include <gtest/gtest.h>

#include "files/song_file_fixture.h"
#include "files/wire_repair.h"

namespace vantor {
namespace {

using test::FileFixture;

TEST(SongFilePlugins, MissingNativeAndVstPluginsLoadAsDummiesInTheirSlotsNamedAndWiredWithOneMessageEach) {
    FileFixture f;
    const int32_t synth = f.addDummy("Synth", 11, 12);
    const int32_t verb = f.addDummy("Verb", 21, 22);
    ASSERT_TRUE(f.song->connect(synth, verb) && f.song->connect(verb, 0));
    // The first wire into a machine takes the highest input slot, so this entry belongs to the
    // wire from the synth and the next line's to the wire from the verb into machine 0.
    f.at(verb).inputVolume[MAX_CONNECTIONS - 1] = 0.5f;
    f.at(0).inputVolume[MAX_CONNECTIONS - 1] = 0.25f;
    f.at(verb).SetPan(100);
    auto bytes = f.save();
    ASSERT_TRUE(test::makeNativeBlock(bytes, verb, "Reverb.SO", {1, 2, 3}));
    ASSERT_TRUE(test::makeVstBlock(bytes, synth, MACHINE_VST_INSTRUMENT, 0));
    ASSERT_TRUE(test::addVstEntry(bytes, "Synth.SO", {0.5f, 0.25f}));

    FileFixture g;
    ASSERT_TRUE(g.load(bytes));
    // Messages follow the order of the machine records: the synth was added first, so its VST
    // message precedes the native one. Both give the file name in lower case although the blocks
    // hold capitals.
    ASSERT_EQ(g.messages.messages.size(), 2u);
    EXPECT_EQ(g.messages.messages[0].text, "Missing VST plug-in \"synth.so\"");
    EXPECT_EQ(g.messages.messages[0].caption, "Loading Error");
    EXPECT_EQ(g.messages.messages[1].text, "Missing native Plug-in \"reverb.so\"");
    EXPECT_EQ(g.messages.messages[1].caption, "Error");

    const Machine& s = g.at(synth);
    const Machine& v = g.at(verb);
    EXPECT_EQ(std::make_pair(s.type, v.type), std::make_pair(int32_t(MACHINE_DUMMY), int32_t(MACHINE_DUMMY)));
    EXPECT_STREQ(s.name, "Synth");
    EXPECT_STREQ(v.name, "Verb");
    EXPECT_EQ(std::tie(s.x, s.y, v.x, v.y), std::make_tuple(11, 12, 21, 22));
    EXPECT_EQ(s.mode, MODE_GENERATOR);  // the VST instrument's mode and scale
    EXPECT_EQ(s.wireScale, 1.0f);
    EXPECT_EQ(v.mode, MODE_PLUGIN_EFFECT);
    EXPECT_EQ(v.pan, 100);
    EXPECT_EQ(g.wireVolume(synth, verb), 0.5f);
    EXPECT_EQ(g.wireVolume(verb, 0), 0.25f);

    // Saved again, they write back what the file held for them.
    EXPECT_TRUE(g.save() == bytes);
    // Two messages again show that the save wrote the plug-in blocks, not two ordinary dummies,
    // which would load silently.
    FileFixture h;
    ASSERT_TRUE(h.load(g.save()));
    EXPECT_EQ(h.messages.messages.size(), 2u);
}

TEST(SongFilePlugins, AMissingNativePluginWhoseBlockWouldNotReadBackAsItselfIsSavedAsAPlainDummy) {
    // The stored fields name a wire from a machine the song lacks, so the loaded placeholder drops it;
    // written so, its fields would begin a byte earlier for the search that finds them.
    FileFixture f;
    const int32_t slot = f.addDummy("Pad");
    auto bytes = f.save();
    const std::vector<uint8_t> data(16, 0xAB);
    ASSERT_TRUE(test::makeNativeBlock(bytes, slot, "gone.so", {1}, data));
    // The common fields start 256 + 16 + 4 + 4 + 16 = 296 bytes past the record's offset; the last
    // 16 are the plug-in's own data.
    const size_t common = test::layoutOf(bytes).records[1].offset + 256 + 16 + 4 + 4 + data.size();
    test::setI32At(bytes, common + 4 * 11, 99);     // inputs[11]: no such machine
    test::setI32At(bytes, common + 96 + 4 * 11, 0);  // its volume; the others stay 1.0
    // Three arrays of twelve 4-byte values take 144 bytes and one array of twelve flags follows,
    // so entry 11 of the next flag array lies at 144 + 12 + 11 = 167.
    bytes[common + 3 * 4 * 12 + 12 + 11] = 1;       // inputConnected[11]
    test::setI32At(bytes, common + 264, 1);         // inputCount
    test::setI32At(bytes, common + 272, 0);         // pan
    FileFixture g;
    ASSERT_TRUE(g.load(bytes));
    // Loading still keeps the block. It is the save below that gives it up, which is why the next
    // fixture finds none.
    ASSERT_TRUE(keptBlockOf(g.song->machine(slot)));
    const std::vector<uint8_t> saved = g.save();
    FileFixture h;
    ASSERT_TRUE(h.load(saved));
    EXPECT_FALSE(keptBlockOf(h.song->machine(slot)));
    EXPECT_STREQ(h.at(slot).name, "Pad");
    EXPECT_TRUE(h.save() == saved);
}

// The data length runs from 0 to 1000 bytes, and the 13 noise bytes leave the common fields off
// any 4-byte boundary. A search ending at the wrong place would spoil the names or wire volumes
// checked below.
TEST(SongFilePlugins, DataOfAMissingNativePluginIsSteppedOverToTheCommonFields) {
    const std::vector<uint8_t> noise = {0xAB, 0x01, 0x00, 0x7F, 0xFF, 0x10, 0x00, 0x00, 0x00, 0x02, 0x03, 0x99, 0x42};
    struct Case {
        bool last;
        std::vector<uint8_t> data;
    } cases[] = {{false, {}}, {false, noise}, {true, noise}, {false, std::vector<uint8_t>(1000, 0x55)}};
    for (const Case& c : cases) {
        FileFixture f;
        const int32_t a = f.addDummy("A");
        const int32_t b = f.addDummy("B");
        ASSERT_TRUE(f.song->connect(a, b) && f.song->connect(b, 0));
        f.at(0).inputVolume[MAX_CONNECTIONS - 1] = 0.75f;
        auto bytes = f.save();
        // With the first machine native, another record follows the data; with the second, it is
        // the last machine record.
        const int32_t native = c.last ? b : a;
        ASSERT_TRUE(test::makeNativeBlock(bytes, native, "gone.so", {7}, c.data));
        FileFixture g;
        ASSERT_TRUE(g.load(bytes)) << c.data.size();
        EXPECT_STREQ(g.at(a).name, "A");
        EXPECT_STREQ(g.at(b).name, "B");
        EXPECT_EQ(g.at(native).type, MACHINE_DUMMY);
        EXPECT_EQ(g.wireVolume(a, b), 1.0f);
        EXPECT_EQ(g.wireVolume(b, 0), 0.75f);
        EXPECT_EQ(g.messages.messages.size(), 1u);
    }
}

TEST(SongFilePlugins, UnknownMachineTypeLoadsAsADummyWithAMessage) {
    FileFixture f;
    const int32_t slot = f.addDummy("Strange");
    auto bytes = f.save();
    // A record's type is the 4-byte value just before its offset. Only that value changes, so the
    // rest still reads as a dummy's fields and the name survives.
    test::setI32At(bytes, test::layoutOf(bytes).records[1].offset - 4, 42);
    FileFixture g;
    ASSERT_TRUE(g.load(bytes));
    EXPECT_EQ(g.at(slot).type, MACHINE_DUMMY);
    EXPECT_STREQ(g.at(slot).name, "Strange");
    ASSERT_EQ(g.messages.messages.size(), 1u);
    EXPECT_EQ(g.messages.messages[0].caption, "Loading Error");
}

// A machine of the VST kind, as far as wires are concerned.
class VstKind final : public Machine {
public:
    // One flag sets both type and mode, so a source is a VST generator and a destination a VST
    // effect.
    VstKind(Song& song, bool generator)
        : Machine(song, generator ? MACHINE_VST_INSTRUMENT : MACHINE_VST_EFFECT,
                  generator ? MODE_GENERATOR : MODE_PLUGIN_EFFECT, "Vst") {}
    const char* GetName() const override { return "Vst"; }
};

TEST(SongFilePlugins, StoredWireVolumesBecomeLiveByTheKindsOfBothEnds) {
    // Ends of the same kind use the source's entry unchanged, hence 0.5. Ends of different kinds
    // use the destination's entry, scaled by 32768 from VST to native and by 1/32768 the other
    // way: 2.0 becomes 65536 or about 0.000061. The two entries differ so that the result tells
    // which one was read.
    struct Case {
        bool sourceVst, destinationVst;
        float expected;  // from source entry 0.5 and destination entry 2.0
    } cases[] = {
        {false, false, 0.5f},
        {true, true, 0.5f},
        {true, false, 2.0f * 32768.0f},
        {false, true, 2.0f * 3.0517578125e-05f},
    };
    for (const Case& c : cases) {
        FileFixture f;
        Song& song = *f.song;
        const int32_t s = c.sourceVst ? song.placeMachine(std::make_unique<VstKind>(song, true), 0, 0) : f.addGenerator();
        const int32_t d = c.destinationVst ? song.placeMachine(std::make_unique<VstKind>(song, false), 0, 0)
                                           : f.addEffect();
        ASSERT_TRUE(song.connect(s, d));
        f.at(s).inputVolume[0] = 0.5f;                    // entry 0 of the source: its output slot 0
        f.at(d).inputVolume[MAX_CONNECTIONS - 1] = 2.0f;  // the destination's own entry
        restoreWires(song);
        EXPECT_EQ(f.wireVolume(s, d), c.expected) << c.sourceVst << c.destinationVst;
    }
}

} // namespace
} // namespace vantor
