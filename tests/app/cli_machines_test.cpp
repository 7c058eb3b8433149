/*
 * Runs vantor-cli against throwaway plug-in folders and checks what it lists, what it adds to a
 * song and what it refuses. Each test has its own TempDir with the settings, libraries, scan cache
 * and songs; one run hands its results to the next through those files, so a song is created with
 * "new" before "add", "info" or "render" touches it. The native folder comes from the settings
 * file that PluginSettings writes, the VST folders from an argument of cli() or from the settings.
 * Checks look for whole tab-separated rows or JSON fragments, since the rest of a listing can
 * differ between systems.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli_run.h"
#include "support/test_song.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// A plug-in directory of test libraries, named in the CLI's settings.
struct PluginSettings {
    // Lays out three libraries: a generator at the top, an effect one folder down so that only a
    // recursive scan finds it, and one that crashes when asked for its information, under the
    // short name crash.so.
    explicit PluginSettings(const test::TempDir& dir) : plugins(dir.file("plugins")) {
        // Creates the plug-in folder and its subfolder in one go; copy_file makes no folders and
        // would throw without them.
        fs::create_directories(plugins + "/sub");
        fs::copy_file(std::string(VANTOR_TEST_PLUGIN_DIR) + "/probe_generator.so", plugins + "/probe_generator.so");
        fs::copy_file(std::string(VANTOR_TEST_PLUGIN_DIR) + "/probe_effect.so", plugins + "/sub/probe_effect.so");
        fs::copy_file(std::string(VANTOR_TEST_PLUGIN_DIR) + "/crash_in_get_info.so", plugins + "/crash.so");
        usePluginDir(dir, plugins);
    }
    // Static, so that a test can point the tool at another folder, or at one that does not exist,
    // without copying the libraries. Opening the stream truncates the file, so a second call
    // replaces the earlier setting.
    static void usePluginDir(const test::TempDir& dir, const std::string& path) {
        fs::create_directories(dir.file("xdg/config/Zarvo"));
        // The stream is a temporary: it is flushed and closed at the end of the statement, before
        // any run of the tool can read the file.
        std::ofstream(dir.file("xdg/config/Zarvo/Vantor.conf"))
            << "[Software\\Zarvo\\Vantor\\CurrentVersion]\nPluginDir=\"" << path << "\"\n";
    }
    // Absolute path without a trailing slash; the tests append "/file.so" to it to build the paths
    // they expect.
    std::string plugins;
};

// Makes s one shell word. It must contain no single quote itself.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

TEST(CliMachines, ListsBuiltinsPluginsAndWhyALibraryIsMissing) {
    test::TempDir dir;
    PluginSettings settings(dir);
    // This first run is the one that really loads crash.so. The later runs depend on what it left
    // in the cache.
    const CliRun run = cli(dir, "machines");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("# plug-ins: " + settings.plugins + "\n"), std::string::npos);
    // A built-in machine has no library, so its row ends in an empty file column.
    EXPECT_NE(run.out.find("builtin\t4\teffect\tRuviv Delay\tDigital Delay Unit\tV1.1\t\n"), std::string::npos);
    // Native plug-ins share type 8 whatever they are; only the mode column tells a generator from
    // an effect.
    EXPECT_NE(run.out.find("native\t8\tgenerator\tProbe Generator\tProbe Generator by Tests\tVantorAPI 1.0\t" +
                           settings.plugins + "/probe_generator.so\n"),
              std::string::npos)
        << run.out;
    // The listing shows the library's full 26-letter name. Only a machine added to a song gets the
    // shortened one.
    EXPECT_NE(run.out.find("native\t8\teffect\tABCDEFGHIJKLMNOPQRSTUVWXYZ\t"), std::string::npos);
    EXPECT_NE(run.out.find("missing\t-\t-\tcrash.so\t\t\t" + settings.plugins + "/crash.so\tcrashed while loading"),
              std::string::npos);

    // The crash is remembered: the next listing says it was skipped.
    const CliRun again = cli(dir, "machines");
    EXPECT_NE(again.out.find("\tskipped: crashed while loading"), std::string::npos) << again.out;

    const CliRun json = cli(dir, "machines --json");
    ASSERT_EQ(json.status, 0) << json.err;
    // The fragments leave the list of VST directories and the end of the skip reason open, as
    // those are not fixed here. The built-in entry is made a std::string explicitly because every
    // element of the braced list must have the same type for the loop to compile.
    for (const std::string& part : {
             "{\"pluginDirectory\":\"" + settings.plugins + "\",\"vstDirectories\":[",
             std::string("{\"kind\":\"builtin\",\"type\":4,\"mode\":\"effect\",\"name\":\"Ruviv Delay\","
                         "\"description\":\"Digital Delay Unit\",\"version\":\"V1.1\",\"file\":\"\"}"),
             "{\"kind\":\"missing\",\"type\":null,\"mode\":\"-\",\"name\":\"crash.so\",\"description\":\"\","
             "\"version\":\"\",\"file\":\"" + settings.plugins + "/crash.so\",\"reason\":\"skipped: crashed while loading",
         })
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
}

TEST(CliMachines, ListsVstPluginsFromTheVstPathAndWhyALibraryIsMissing) {
    test::TempDir dir;
    const std::string a = dir.file("vst-a"), b = dir.file("vst-b");
    // A folder whose own name ends in .vst must be entered like any other, not taken for a
    // library.
    fs::create_directories(a + "/Tone.vst");
    fs::create_directories(b);
    const std::string vst = VANTOR_TEST_VST_DIR;
    fs::copy_file(vst + "/vst_tone.so", a + "/Tone.vst/tone.so");
    fs::copy_file(vst + "/mono_fx_without_name.so", b + "/mono_fx_without_name.so");
    fs::copy_file(vst + "/vst_crash_entry.so", b + "/crash.so");
    // The VST path takes several folders separated by colons; each one holds something the listing
    // must show.
    const CliRun run = cli(dir, "machines", a + ":" + b);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("# VST plug-ins: " + a + ":" + b), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("vst\t9\tgenerator\tTest Tone Instrument\tVST2 instrument by Vantor Tests\t1234.0\t" + a +
                           "/Tone.vst/tone.so\n"),
              std::string::npos)
        << run.out;
    // This library gives no name of its own, so the file name without .so stands in. Type 10 is a
    // VST effect, 9 a VST generator.
    EXPECT_NE(run.out.find("vst\t10\teffect\tmono_fx_without_name\tVST2 effect by Vantor Tests\t1234.0\t" + b +
                           "/mono_fx_without_name.so\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("missing\t-\t-\tcrash.so\t\t\t" + b + "/crash.so\tcrashed while loading"),
              std::string::npos);
}

TEST(CliMachines, AddBuildsASongWithPluginsThatLoadsAndRenders) {
    test::TempDir dir;
    PluginSettings settings(dir);
    // Already quoted for the shell. Code that opens the file itself has to use dir.file() instead.
    const std::string song = quoted(dir.file("s.vnt"));
    ASSERT_EQ(cli(dir, "new " + song).status, 0);

    CliRun run = cli(dir, "add " + song + " native 'probe generator'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Added \"Probe Generator\" in slot 1, wired to slot 0, generator bus 0\n");
    // The catalogue name "Ruviv Delay" selects the machine, but in the song it is called "Delay".
    run = cli(dir, "add " + song + " builtin 'Ruviv Delay' --at 100,200");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Added \"Delay\" in slot 2, wired to slot 0, effect bus 0\n");
    // A file name is enough even though the library lies in the sub folder. Slot 2 is an effect
    // and can take an input, and as the second effect this one gets effect bus 1.
    run = cli(dir, "add " + song + " native probe_effect.so --to 2");
    ASSERT_EQ(run.status, 0) << run.err;
    // The 26-letter name is cut to its first 15 letters, A to O.
    EXPECT_EQ(run.out, "Added \"ABCDEFGHIJKLMNO\" in slot 3, wired to slot 2, effect bus 1\n");

    const CliRun info = cli(dir, "info " + song);
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("{\"slot\":1,\"type\":8,\"name\":\"Probe Generator\""), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("{\"slot\":2,\"type\":4,\"name\":\"Delay\",\"x\":100,\"y\":200"), std::string::npos);
    EXPECT_NE(info.out.find("{\"slot\":3,\"type\":8,"), std::string::npos);
    // With the folder unchanged every library is found again, so no loading message may appear.
    EXPECT_EQ(info.err.find("Missing"), std::string::npos) << info.err;
    EXPECT_EQ(cli(dir, "render " + song + " " + quoted(dir.file("s.wav"))).status, 0);

    // A song names its libraries by file name: with the plug-in directory elsewhere they are missing,
    // whatever the system's library path holds.
    PluginSettings::usePluginDir(dir, dir.file("empty"));
    const CliRun elsewhere = cli(dir, "info " + song);
    EXPECT_NE(elsewhere.out.find("{\"slot\":1,\"type\":255,"), std::string::npos) << elsewhere.out;
    EXPECT_NE(elsewhere.err.find("Error: Missing native Plug-in \"probe_generator.so\""), std::string::npos)
        << elsewhere.err;
}

TEST(CliMachines, AddRefusesWhatItCannotDoAndLeavesTheSongAsItWas) {
    test::TempDir dir;
    PluginSettings settings(dir);
    const std::string song = quoted(dir.file("s.vnt"));
    ASSERT_EQ(cli(dir, "new " + song).status, 0);
    // Puts a generator in slot 1 for the "--to 1" case to aim at, and leaves slot 7 empty for
    // "--to 7".
    ASSERT_EQ(cli(dir, "add " + song + " builtin Sampler").status, 0);
    // The whole file is kept as bytes, so that even a rewrite with equivalent content would show
    // up as a difference.
    const auto before = test::readFile(dir.file("s.vnt"));
    const struct {
        std::string arguments;
        // 2 means the command line itself is wrong: an unknown kind, no name, or --at with one
        // coordinate. 1 means it was understood but could not be carried out.
        int status;
    } cases[] = {
        {"builtin 'No Such Machine'", 1},
        {"native crash.so", 1},                // not in the catalogue
        {"builtin Gainer --to 7", 1},          // no machine there
        {"builtin Gainer --to 1", 1},          // a generator takes no input
        {"builtin Gainer --at 10", 2},
        {"vst Something", 1},                  // not in the catalogue
        {"vst /no/such/library.so", 1},        // not a VST plug-in
        {"lv2 Something", 1},                  // not in the catalogue
        {"clap Something", 2},
        {"builtin", 2},
    };
    // As no case may alter the song, they all start from the same file and their order does not
    // matter.
    for (const auto& c : cases) {
        const CliRun run = cli(dir, "add " + song + " " + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.err;
        EXPECT_EQ(test::readFile(dir.file("s.vnt")), before) << c.arguments;
    }
}

TEST(CliMachines, DottedFoldersAreScannedAndHiddenOnesAndOtherFormatsBundlesListedAsSkipped) {
    test::TempDir dir;
    const std::string vst = dir.file("vst");
    fs::create_directories(vst + "/iem.at");  // where Debian installs such plug-ins
    fs::create_directories(vst + "/.hidden");
    fs::create_directories(vst + "/Reverb.vst3");
    fs::copy_file(std::string(VANTOR_TEST_VST_DIR) + "/vst_tone.so", vst + "/iem.at/tone.so");
    // A loadable plug-in goes into the hidden folder, so its absence from the listing can only
    // come from the folder being passed over.
    fs::copy_file(std::string(VANTOR_TEST_VST_DIR) + "/vst_gain.so", vst + "/.hidden/gain.so");
    const std::string native = dir.file("plugins");
    fs::create_directories(native + "/maker.org");
    fs::copy_file(std::string(VANTOR_TEST_PLUGIN_DIR) + "/probe_generator.so", native + "/maker.org/gen.so");
    // Only the setting is written, without the libraries of PluginSettings. The vst folder is not
    // passed to the run below, whose expected rows rely on the tool looking there all the same.
    PluginSettings::usePluginDir(dir, native);
    const CliRun run = cli(dir, "machines");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("vst\t9\tgenerator\tTest Tone Instrument\t"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("native\t8\tgenerator\tProbe Generator\t"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("gain.so"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("skipped\t-\t-\t.hidden\t\t\t" + vst + "/.hidden\thidden directory\n"), std::string::npos);
    EXPECT_NE(run.out.find("skipped\t-\t-\tReverb.vst3\t\t\t" + vst + "/Reverb.vst3\tVST 3 bundle\n"),
              std::string::npos);
}

TEST(CliMachines, PluginFoldersThatAreMissingOrRelativeAreReported) {
    test::TempDir dir;
    fs::create_directories(dir.file("xdg/config/Zarvo"));
    const std::string gone = dir.file("gone");
    // Written by hand because usePluginDir sets no VstDir.
    std::ofstream(dir.file("xdg/config/Zarvo/Vantor.conf"))
        << "[Software\\Zarvo\\Vantor\\CurrentVersion]\nPluginDir=\"" << gone << "\"\nVstDir=\".\"\n";
    // A library in the working directory must never be loaded through the relative folder.
    fs::copy_file(std::string(VANTOR_TEST_VST_DIR) + "/vst_gain.so", dir.file("gain.so"));
    // The fourth argument makes the test's folder the working directory, so "." would lead
    // straight to the gain.so just copied there.
    const CliRun run = cli(dir, "machines", {}, dir.file(""));
    ASSERT_EQ(run.status, 0) << run.err;
    // A missing folder is noted in the listing itself, a relative one on the error stream. Neither
    // makes the run fail.
    EXPECT_NE(run.out.find("# The plug-in directory " + gone + " does not exist\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("Vantor: The VST plug-in directory \".\" in the settings is not an absolute path"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("gain.so"), std::string::npos) << run.out;
}

TEST(CliMachines, AddRefusesANameThatSeveralPluginsShare) {
    test::TempDir dir;
    const std::string vst = dir.file("vst");
    fs::create_directories(vst);
    // Two copies of one library necessarily report the same product name and differ only in their
    // file names.
    for (const char* file : {"gain-mono.so", "gain-stereo.so"})
        fs::copy_file(std::string(VANTOR_TEST_VST_DIR) + "/vst_gain.so", vst + "/" + file);
    const std::string song = quoted(dir.file("s.vnt"));
    ASSERT_EQ(cli(dir, "new " + song).status, 0);
    const auto before = test::readFile(dir.file("s.vnt"));
    // The product name is read out of the listing, so the test does not have to know what the
    // library calls itself.
    const std::string name = cli(dir, "machines").out;
    const std::string prefix = "vst\t10\teffect\t";
    // If the row is missing, find gives npos and the sum wraps around to one less than the prefix
    // length: 13 instead of at least 14. The check on the next line catches exactly that.
    const size_t at = name.find(prefix) + prefix.size();
    ASSERT_GE(at, prefix.size()) << name;
    const std::string product = name.substr(at, name.find('\t', at) - at);

    const CliRun refused = cli(dir, "add " + song + " vst " + quoted(product));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("\"" + product + "\" names 2 vst plug-ins; name one by its file name or its path:"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find(vst + "/gain-mono.so"), std::string::npos);
    EXPECT_NE(refused.err.find(vst + "/gain-stereo.so"), std::string::npos);
    // An ambiguous name must not end in a silent pick of the first match: the song stays byte for
    // byte the same.
    EXPECT_EQ(test::readFile(dir.file("s.vnt")), before);

    // The file name works without its .so ending and settles which copy is meant.
    const CliRun byFile = cli(dir, "add " + song + " vst gain-stereo");
    ASSERT_EQ(byFile.status, 0) << byFile.err;
}

TEST(CliMachines, OnlyASongThatNamesAPluginBuildsTheCatalogue) {
    test::TempDir dir;
    PluginSettings settings(dir);
    // The scan writes this file, so its presence and its time of change tell whether a scan took
    // place.
    const std::string cache = dir.file("xdg/cache/Vantor/plugin-scan.cache");
    const std::string empty = quoted(dir.file("empty.vnt"));
    ASSERT_EQ(cli(dir, "new " + empty).status, 0);
    ASSERT_EQ(cli(dir, "render " + empty + " " + quoted(dir.file("e.wav"))).status, 0);
    ASSERT_EQ(cli(dir, "info " + empty).status, 0);
    EXPECT_FALSE(fs::exists(cache));  // nothing was scanned

    const std::string song = quoted(dir.file("s.vnt"));
    ASSERT_EQ(cli(dir, "new " + song).status, 0);
    // Looking up a native plug-in needs the catalogue, so this run scans the folder, crash.so
    // included, and leaves the cache behind.
    ASSERT_EQ(cli(dir, "add " + song + " native 'probe generator'").status, 0);
    ASSERT_TRUE(fs::exists(cache));
    const auto scanned = fs::last_write_time(cache);
    // Every library is known now, the crash included: rendering starts no scan and learns nothing.
    const CliRun render = cli(dir, "render " + song + " " + quoted(dir.file("s.wav")));
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.err.find("Missing"), std::string::npos) << render.err;
    // The same time stamp means that the render did not write the cache again.
    EXPECT_EQ(fs::last_write_time(cache), scanned);
}

} // namespace
} // namespace vantor
