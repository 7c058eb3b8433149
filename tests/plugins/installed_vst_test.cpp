// VST 2 plug-ins as Debian installs them (package dpf-plugins-vst, which `make deps` installs):
// two instruments and an effect, loaded, scanned, and played in a song that is saved and reloaded.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/song/machine_type.h"
#include "plugins/catalogue/child_scan_prober.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "plugins/library/plugin_path_map.h"
#include "plugins/vst/vst_machine.h"
#include "plugins/vst/vst_plugin.h"
#include "plugin_fixture.h"

namespace vantor {
namespace {

const std::string VST_DIR = "/usr/lib/vst";
const std::string NEKOBI = VST_DIR + "/Nekobi-vst.so";
const std::string KARS = VST_DIR + "/Kars-vst.so";
const std::string EQ = VST_DIR + "/3BandEQ-vst.so";

bool installed() {
    std::error_code e;
    return std::filesystem::exists(NEKOBI, e) && std::filesystem::exists(KARS, e) && std::filesystem::exists(EQ, e);
}

#define SKIP_UNLESS_INSTALLED()                                                                                 \
    if (!installed())                                                                                          \
    GTEST_SKIP() << "the dpf-plugins-vst package is not installed (" << VST_DIR << "): tools/install-deps.sh " \
                 << "installs it"

// A song whose path map knows the installed plug-ins.
struct VstSong : test::PluginFixture {
    VstSong() {
        for (const std::string& path : {NEKOBI, KARS, EQ}) host.pathMap().add(path, PluginKind::Vst);
    }
    int32_t addVst(int32_t type, const std::string& path, int32_t x, int32_t y) {
        if (!song->createMachine(type, x, y, path.c_str())) return -1;
        return song->selectedMachine;
    }
    VstPlugin& vst(int32_t slot) { return static_cast<VstMachine&>(*song->machines[slot]).plugin(); }
};

TEST(InstalledVst, InstrumentsAndAnEffectLoadWithTheirNamesAndParameters) {
    SKIP_UNLESS_INSTALLED();
    VstSong f;
    const struct {
        std::string path;
        const char* product;
        bool synth;
    } plugins[] = {{NEKOBI, "Nekobi", true}, {KARS, "Kars", true}, {EQ, "3BandEQ", false}};
    for (const auto& p : plugins) {
        SCOPED_TRACE(p.path);
        VstPlugin holder(f.host.vst());
        ASSERT_EQ(holder.load(p.path), VstPlugin::LOADED);
        EXPECT_EQ(holder.productName(), p.product);
        EXPECT_EQ(holder.machineName(), std::string(p.product).substr(0, 15));
        EXPECT_FALSE(holder.vendorName().empty());
        EXPECT_EQ(holder.isSynth(), p.synth);
        EXPECT_EQ(holder.outputCount(), p.synth ? 1 : 2);  // both instruments are mono
        ASSERT_GT(holder.parameterCount(), 0);
        for (int32_t i = 0; i < holder.parameterCount(); ++i) {
            std::string text;
            EXPECT_FALSE(holder.parameterName(i).empty()) << i;
            EXPECT_TRUE(holder.parameterText(i, text)) << i;
            EXPECT_FALSE(text.empty()) << i;
            const float v = holder.getParameter(i);
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << i << ": " << v;
        }
        std::string text;
        EXPECT_FALSE(holder.parameterText(holder.parameterCount(), text));
        EXPECT_EQ(text, "NumParams Exeeded");
        holder.unload();
        EXPECT_FALSE(holder.isLoaded());
    }
}

// The libraries under `folder` that every scan visits: those in it, in its subfolders named without a
// dot and in its .vst bundles. What else other packages put there may or may not be visited.
void librariesIn(const std::filesystem::path& folder, std::vector<std::filesystem::path>& out) {
    std::error_code e;
    for (const auto& item : std::filesystem::directory_iterator(folder, e)) {
        const std::string name = item.path().filename().string();
        if (item.is_directory(e)) {
            if (name.find('.') == std::string::npos || (name.front() != '.' && item.path().extension() == ".vst"))
                librariesIn(item.path(), out);
        } else if (item.is_regular_file(e) && item.path().extension() == ".so") {
            out.push_back(item.path());
        }
    }
}

// One file under two names counts once (the scan lists a library once, under the first name it finds).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code e;
    return std::filesystem::equivalent(a, b, e);
}

// Whatever plug-in packages are installed beside dpf-plugins-vst: every library is either listed as a
// plug-in or listed as missing with the reason, and the DPF plug-ins are listed as what they are.
TEST(InstalledVst, TheScanListsEveryInstalledLibraryIncludingTheOneInABundle) {
    SKIP_UNLESS_INSTALLED();
    PluginPathMap paths;
    ChildScanProber child(VANTOR_SCAN_HELPER, "--vst", MACHINE_VST_INSTRUMENT, ChildScanProber::DEFAULT_TIME_LIMIT,
                          ChildScanProber::defaultParallel());
    PluginCatalogue catalogue(paths);
    catalogue.setProber(MACHINE_VST_INSTRUMENT, &child);
    catalogue.buildCatalogue("", {VST_DIR});
    auto entryOf = [&](const std::string& path) -> const CatalogueEntry* {
        for (const CatalogueEntry& e : catalogue.entries())
            if (sameFile(e.path, path)) return &e;
        return nullptr;
    };
    auto missingOf = [&](const std::string& path) -> const MissingLibrary* {
        for (const MissingLibrary& m : catalogue.missing())
            if (sameFile(m.path, path)) return &m;
        return nullptr;
    };
    std::vector<std::filesystem::path> libraries;
    librariesIn(VST_DIR, libraries);
    for (const std::filesystem::path& library : libraries) {
        SCOPED_TRACE(library);
        const CatalogueEntry* entry = entryOf(library);
        const MissingLibrary* missing = missingOf(library);
        EXPECT_NE(entry == nullptr, missing == nullptr) << "listed " << (entry ? "twice" : "nowhere");
        if (missing) {
            EXPECT_FALSE(missing->reason.empty());
        }
    }
    const struct {
        std::string path;
        int32_t mode;
    } expected[] = {{NEKOBI, 0}, {KARS, 0}, {EQ, 1}, {VST_DIR + "/ProM.vst/ProM.so", 1}};
    for (const auto& x : expected) {
        const CatalogueEntry* e = entryOf(x.path);
        ASSERT_NE(e, nullptr) << x.path << (missingOf(x.path) ? ": " + missingOf(x.path)->reason : "");
        EXPECT_EQ(e->mode, x.mode) << x.path;
        EXPECT_EQ(e->description.rfind(x.mode == 0 ? "VST2 instrument by " : "VST2 effect by ", 0), 0u) << e->description;
        EXPECT_EQ(e->version.back(), '0');
    }
    EXPECT_EQ(paths.find("nekobi-vst.so", PluginKind::Vst), NEKOBI);
}

// The loudest sample of each channel of interleaved stereo bytes; -1 on a sample that is not finite.
std::array<float, 2> loudest(const std::vector<uint8_t>& bytes) {
    std::array<float, 2> peak{};
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        float v;
        std::memcpy(&v, &bytes[i], 4);
        float& p = peak[(i / 4) % 2];
        p = std::isfinite(v) && p >= 0.0f ? std::max(p, std::fabs(v)) : -1.0f;
    }
    return peak;
}

// An instrument into the effect into the Master, with a pattern of notes, velocities, "off" and a
// tweak of the effect. Every parameter of both is set: a plug-in freshly opened may not be in the
// state its own parameter values describe, as it is after a song loads them.
void buildSong(VstSong& f, const std::string& instrumentPath, int32_t& instrument, int32_t& effect) {
    instrument = f.addVst(MACHINE_VST_INSTRUMENT, instrumentPath, 10, 20);
    effect = f.addVst(MACHINE_VST_EFFECT, EQ, 60, 50);
    ASSERT_GE(std::min(instrument, effect), 0);
    ASSERT_TRUE(f.song->connect(instrument, effect) && f.song->connect(effect, 0));
    f.song->generatorBus[0] = uint8_t(instrument);
    f.song->effectBus[0] = uint8_t(effect);
    for (int32_t slot : {instrument, effect}) {
        VstPlugin& p = f.vst(slot);
        for (int32_t i = 0; i < p.parameterCount(); ++i) ASSERT_TRUE(p.setParameter(i, p.getParameter(i)));
    }
    ASSERT_TRUE(f.vst(effect).setParameter(0, 0.75f));
    const uint8_t notes[] = {36, 43, 48, 55};
    for (int32_t line = 0; line < 16; ++line) {
        f.song->cell(0, line, 0) = PatternEntry{notes[line % 4], 0, 0, 0x0C, uint8_t(0x80 + 4 * line)};
        if (line % 4 == 0) f.song->cell(0, line, 1) = PatternEntry{uint8_t(60 + line), 0, 0, 0, 0};
        if (line % 4 == 2) f.song->cell(0, line, 1) = PatternEntry{NOTE_OFF, 255, 0, 0, 0};
    }
    f.song->cell(0, 8, 2) = PatternEntry{NOTE_TWEAK_EFFECT, 2, 0, 0xC0, 0x00};  // the effect's third parameter
    f.song->patternLines[0] = 16;
}

constexpr int32_t SONG_FRAMES = 16 * 5292 + 22050;

TEST(InstalledVst, EachInstrumentSoundsOnBothChannelsThroughTheEffect) {
    SKIP_UNLESS_INSTALLED();
    for (const std::string& path : {NEKOBI, KARS}) {
        SCOPED_TRACE(path);
        VstSong f;
        int32_t instrument = -1, effect = -1;
        buildSong(f, path, instrument, effect);
        const std::array<float, 2> peak = loudest(test::renderBytes(f, SONG_FRAMES));
        EXPECT_GT(peak[0], 300.0f);  // the Master's output is at 16-bit scale
        EXPECT_GT(peak[1], 300.0f);
        EXPECT_LT(std::max(peak[0], peak[1]), 1e6f);  // not scaled by 32768 twice
    }
}

// Kars excites its strings with the C library's random numbers, which every instance in the process
// shares, so only Nekobi renders the same bytes twice.
TEST(InstalledVst, ASongSavesAndReloadsWithItsParametersAndRendersTheSameBytes) {
    SKIP_UNLESS_INSTALLED();
    VstSong f;
    int32_t nekobi = -1, eq = -1;
    buildSong(f, NEKOBI, nekobi, eq);
    ASSERT_TRUE(f.vst(nekobi).setParameter(1, 0.3f));
    std::vector<float> parameters;
    for (int32_t slot : {nekobi, eq})
        for (int32_t i = 0; i < f.vst(slot).parameterCount(); ++i) parameters.push_back(f.vst(slot).getParameter(i));
    const std::vector<uint8_t> saved = f.save();
    const std::vector<uint8_t> before = test::renderBytes(f, SONG_FRAMES);

    VstSong g;
    ASSERT_TRUE(g.load(saved));
    for (const auto& m : g.messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
    std::vector<float> reloaded;
    for (int32_t slot : {nekobi, eq}) {
        EXPECT_EQ(g.at(slot).type, f.at(slot).type) << slot;
        EXPECT_STREQ(g.at(slot).GetName(), f.at(slot).GetName());
        for (int32_t i = 0; i < g.vst(slot).parameterCount(); ++i) reloaded.push_back(g.vst(slot).getParameter(i));
    }
    EXPECT_EQ(reloaded, parameters);
    const std::vector<uint8_t> after = test::renderBytes(g, SONG_FRAMES);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_TRUE(before == after);
    EXPECT_EQ(g.vst(eq).getParameter(2), f.vst(eq).getParameter(2));  // the tweak played in both
}

} // namespace
} // namespace vantor
