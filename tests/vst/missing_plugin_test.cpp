// Songs whose plug-ins are missing: the placeholders keep what the file stored for them, so that a
// save writes it back and a later load with the plug-ins present plays them again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "../plugins/plugin_libraries.h"
#include "plugins/native/plugin_machine.h"
#include "plugins/vst/vst_song_data.h"
#include "vst_fixture.h"

namespace vantor {
namespace {

using test::testVst;

// A studio whose path map knows the test plug-ins, Ember and a copy of the chunk effect under another
// name, except the libraries named missing.
struct Rig : test::FileFixture {
    Rig(const std::string& copy, const std::set<std::string>& missing) : host(settings, messages) {
        factory = studioMachineFactory(host);
        host.attachSong(song.get());
        const std::string ember = test::examplePlugin("ember_synth.so");
        for (const std::string& path : {testVst("vst_tone.so"), testVst("vst_gain.so"), testVst("vst_chunks.so"), ember, copy})
            if (!missing.count(PluginPathMap::keyOf(path)))
                host.pathMap().add(path, path == ember ? PluginKind::Native : PluginKind::Vst);
    }
    int32_t add(int32_t type, const std::string& path, int32_t x) {
        return song->createMachine(type, x, 2 * x, path.c_str()) ? song->editing.selectedMachine : -1;
    }
    VstPlugin& vst(int32_t slot) { return dynamic_cast<VstMachine&>(at(slot)).plugin(); }
    PluginHost host;
};

// Notes on generator bus 0 for 16 lines.
void playNotes(Song& song, int32_t generator) {
    song.generatorBus[0] = uint8_t(generator);
    for (int32_t line = 0; line < 16; line += 2)
        song.cell(0, line, 0) = PatternEntry{uint8_t(45 + line), 0, 0, 0x0C, 0xC0};
    song.patternLines[0] = 16;
}

struct Case {
    const char* name;
    std::set<std::string> missing;
    std::function<void(Rig&, const std::string& copy)> build;
};

const Case CASES[] = {
    {"native with data", {"ember_synth.so"},
     [](Rig& r, const std::string&) {
         const int32_t synth = r.add(MACHINE_PLUGIN, test::examplePlugin("ember_synth.so"), 10);
         ASSERT_GT(synth, 0);
         ASSERT_TRUE(r.song->connect(synth, 0));
         dynamic_cast<PluginMachine&>(r.at(synth)).setParameter(0, 1);
         std::snprintf(r.at(synth).name, sizeof r.at(synth).name, "Lead");
         playNotes(*r.song, synth);
     }},
    {"VST without chunk", {"vst_tone.so"},
     [](Rig& r, const std::string&) {
         const int32_t tone = r.add(MACHINE_VST_INSTRUMENT, testVst("vst_tone.so"), 10);
         const int32_t gain = r.add(MACHINE_VST_EFFECT, testVst("vst_gain.so"), 30);
         ASSERT_TRUE(r.song->connect(tone, gain) && r.song->connect(gain, 0));
         r.vst(tone).setParameter(0, 0.75f);
         r.vst(gain).setParameter(0, 0.3f);
         playNotes(*r.song, tone);
     }},
    {"VST with chunk", {"vst_chunks.so"},
     [](Rig& r, const std::string&) {
         const int32_t tone = r.add(MACHINE_VST_INSTRUMENT, testVst("vst_tone.so"), 10);
         const int32_t fx = r.add(MACHINE_VST_EFFECT, testVst("vst_chunks.so"), 30);
         ASSERT_TRUE(r.song->connect(tone, fx) && r.song->connect(fx, 0));
         r.vst(fx).setParameter(2, 0.625f);
         playNotes(*r.song, tone);
     }},
    {"two VST machines with chunks, the first missing", {"vst_chunks_copy.so"},
     [](Rig& r, const std::string& copy) {
         const int32_t tone = r.add(MACHINE_VST_INSTRUMENT, testVst("vst_tone.so"), 10);
         const int32_t first = r.add(MACHINE_VST_EFFECT, copy, 30);
         const int32_t second = r.add(MACHINE_VST_EFFECT, testVst("vst_chunks.so"), 50);
         ASSERT_TRUE(first < second && r.song->connect(tone, first) && r.song->connect(first, second) &&
                     r.song->connect(second, 0));
         r.vst(first).setParameter(2, 0.125f);
         r.vst(second).setParameter(2, 0.875f);
         playNotes(*r.song, tone);
     }},
};

TEST(MissingPlugins, APlaceholderWritesBackItsMachineAndTheSongPlaysAgainOnceThePluginIsBack) {
    test::TempDir dir;
    const std::string copy = dir.file("vst_chunks_copy.so");
    std::filesystem::copy_file(testVst("vst_chunks.so"), copy);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Rig original(copy, {});
        c.build(original, copy);
        const std::vector<uint8_t> saved = original.save();
        const std::vector<uint8_t> sound = test::renderBytes(original, 16 * 5292);
        ASSERT_NE(std::count(sound.begin(), sound.end(), 0), ptrdiff_t(sound.size()));

        Rig without(copy, c.missing);
        ASSERT_TRUE(without.load(saved));
        ASSERT_FALSE(without.messages.messages.empty());
        int32_t placeholder = -1;
        for (int32_t slot = 1; slot < MAX_MACHINES; ++slot) {
            const KeptBlock* kept = keptBlockOf(without.song->machine(slot));
            if (!kept) continue;
            EXPECT_EQ(placeholder, -1) << "one placeholder";
            placeholder = slot;
            EXPECT_EQ(without.at(slot).type, MACHINE_DUMMY);
            EXPECT_TRUE(c.missing.count(kept->library())) << kept->library();
        }
        ASSERT_GT(placeholder, 0);
        Machine& moved = without.at(placeholder);
        const std::string name = moved.name;

        // The user moves and renames the placeholder: the file keeps that, and everything else.
        moved.x += 5;
        std::snprintf(moved.name, sizeof moved.name, "Moved");
        Rig back(copy, {});
        ASSERT_TRUE(back.load(without.save()));
        EXPECT_TRUE(back.messages.messages.empty());
        EXPECT_EQ(back.at(placeholder).x, original.at(placeholder).x + 5);
        // A VST machine takes its plug-in's name when it loads.
        EXPECT_EQ(std::string(back.at(placeholder).name), back.at(placeholder).isVst() ? name : "Moved");
        EXPECT_TRUE(test::renderBytes(back, 16 * 5292) == sound);

        // Moved back and named as before, the file is the original byte for byte.
        moved.x -= 5;
        std::snprintf(moved.name, sizeof moved.name, "%s", name.c_str());
        EXPECT_TRUE(without.save() == saved);
    }
}

size_t find(const std::vector<uint8_t>& bytes, const std::string& text) {
    const auto it = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return it == bytes.end() ? std::string::npos : size_t(it - bytes.begin());
}

TEST(MissingPlugins, ChunksWithoutTheirOwnersGoToTheLoadedPluginsInSlotOrder) {
    // As a reader that does not know the trailer reads: marker 1, the chunks, and then either
    // nothing (a file written before the trailer) or the trailer, which that reader stops before.
    test::TempDir dir;
    const std::string copy = dir.file("vst_chunks_copy.so");
    std::filesystem::copy_file(testVst("vst_chunks.so"), copy);
    Rig f(copy, {});
    CASES[3].build(f, copy);
    const std::vector<uint8_t> withOwners = f.save();
    const size_t trailer = 8 + 2 + 4;
    const size_t marker = withOwners.size() - trailer - 2 * (4 + std::string("state 0.125000").size()) - 1;
    ASSERT_EQ(withOwners[marker], CHUNKS_WITH_OWNERS);
    for (const bool keepTrailer : {false, true}) {
        std::vector<uint8_t> bytes = withOwners;
        bytes[marker] = CHUNKS_WITHOUT_OWNERS;
        if (!keepTrailer) bytes.resize(bytes.size() - trailer);
        for (const bool firstMissing : {false, true}) {
            SCOPED_TRACE(testing::Message() << "trailer " << keepTrailer << ", first missing " << firstMissing);
            Rig g(copy, firstMissing ? std::set<std::string>{"vst_chunks_copy.so"} : std::set<std::string>{});
            ASSERT_TRUE(g.load(bytes));
            // Both loaded: each its own. The first missing: the second reads the first's chunk, as before.
            const std::vector<uint8_t> saved = g.save();
            EXPECT_NE(find(saved, "state 0.125000"), std::string::npos);
            EXPECT_EQ(find(saved, "state 0.875000") != std::string::npos, !firstMissing);
            if (!firstMissing) {
                EXPECT_TRUE(saved == withOwners);
            }
        }
    }
}

// Damaged blocks whose wires once changed between the first save and the next: a VST machine that
// is not present becomes a plain Dummy (saved as one, read back with a plain Dummy's wire scale), and
// a stored volume that scaling across machine kinds takes past the float range.
TEST(MissingPlugins, DamagedVstWiresWriteBackTheSameBytesAfterTheFirstSave) {
    constexpr size_t COMMON_FIELDS = 385;
    constexpr size_t VOLUMES_AT = 2 * 4 * MAX_CONNECTIONS;
    struct Damage {
        const char* name;
        int32_t firstType;
        // Changes the saved song; `first` is the offset of the first machine's name.
        std::function<void(std::vector<uint8_t>&, size_t first)> apply;
    };
    const Damage damages[] = {
        {"VST machine not present", MACHINE_VST_INSTRUMENT,
         [](std::vector<uint8_t>& bytes, size_t first) { bytes[first + 16 + COMMON_FIELDS] = 0; }},
        {"volume past the float range once scaled", MACHINE_GAINER,
         [](std::vector<uint8_t>& bytes, size_t first) {
             const float huge = 1e38f;
             for (size_t i = 0; i < MAX_CONNECTIONS; ++i) std::memcpy(&bytes[first + 16 + VOLUMES_AT + 4 * i], &huge, 4);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Rig r("", {});
        // The damaged machine: a VST instrument feeding a VST effect, or a Gainer fed by one (and
        // feeding nothing, so that its stored volume is its input's).
        const bool gainer = d.firstType == MACHINE_GAINER;
        const int32_t tone = r.add(MACHINE_VST_INSTRUMENT, testVst("vst_tone.so"), 10);
        const int32_t first = gainer ? r.add(MACHINE_GAINER, "", 30) : r.add(d.firstType, testVst("vst_tone.so"), 30);
        const int32_t gain = r.add(MACHINE_VST_EFFECT, testVst("vst_gain.so"), 50);
        ASSERT_TRUE(tone > 0 && first > tone && gain > first);
        ASSERT_TRUE(r.song->connect(gain, 0));
        ASSERT_TRUE(gainer ? r.song->connect(tone, first) : r.song->connect(first, gain));
        std::snprintf(r.at(first).name, sizeof r.at(first).name, "Damaged");
        std::vector<uint8_t> bytes = r.save();
        const size_t name = find(bytes, "Damaged");
        ASSERT_NE(name, std::string::npos);
        d.apply(bytes, name);

        Rig once("", {});
        ASSERT_TRUE(once.load(bytes));
        for (int32_t slot : {first, gain})
            for (int i = 0; i < MAX_CONNECTIONS; ++i)
                EXPECT_TRUE(std::isfinite(once.at(slot).inputVolume[i].load())) << slot << " " << i;
        const std::vector<uint8_t> saved = once.save();
        Rig twice("", {});
        ASSERT_TRUE(twice.load(saved));
        EXPECT_TRUE(twice.save() == saved);
    }
}

TEST(MissingPlugins, ALibraryLoadsOnlyAsTheKindTheCatalogueFoundItToBe) {
    Rig f("", {});
    const int32_t synth = f.add(MACHINE_PLUGIN, test::examplePlugin("ember_synth.so"), 10);
    const int32_t gain = f.add(MACHINE_VST_EFFECT, testVst("vst_gain.so"), 30);
    ASSERT_TRUE(f.song->connect(synth, gain) && f.song->connect(gain, 0));
    std::vector<uint8_t> bytes = f.save();
    // The native block names the VST library and the VST table the native one.
    const size_t native = find(bytes, "ember_synth.so");
    const size_t vst = find(bytes, "vst_gain.so");
    ASSERT_TRUE(native != std::string::npos && vst != std::string::npos);
    std::fill_n(bytes.begin() + ptrdiff_t(native), 20, 0);
    std::fill_n(bytes.begin() + ptrdiff_t(vst), 20, 0);
    std::memcpy(&bytes[native], "vst_gain.so", 11);
    std::memcpy(&bytes[vst], "ember_synth.so", 14);
    Rig g("", {});
    ASSERT_TRUE(g.load(bytes));
    ASSERT_EQ(g.messages.messages.size(), 2u);
    EXPECT_EQ(g.messages.messages[0].text, "Missing VST plug-in \"ember_synth.so\"");
    EXPECT_EQ(g.messages.messages[1].text, "Missing native Plug-in \"vst_gain.so\"");
    for (int32_t slot : {synth, gain}) {
        ASSERT_TRUE(keptBlockOf(g.song->machine(slot))) << slot;
        EXPECT_EQ(g.at(slot).type, MACHINE_DUMMY);
    }
    EXPECT_EQ(keptBlockOf(g.song->machine(synth))->missingText(), "Missing native plug-in \"vst_gain.so\"");
    EXPECT_TRUE(g.save() == bytes);
}

} // namespace
} // namespace vantor
