// vantor-cli with LV2 plug-ins: listed with their URIs (or their refusals), added by URI and by
// name, their controls as parameters, a song holding them rendered, and opened where they are
// missing.
#include <gtest/gtest.h>

#include <string>

#include "app/cli_run.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// Wraps s in single quotes so the shell that runs the tool takes it as one word, spaces included.
// The text itself must hold no single quote, since that would end the word early.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

TEST(CliLv2, ListsAddsAndRendersLv2PluginsAndKeepsThemWhereTheyAreMissing) {
    test::TempDir dir;
    const std::string lv2 = VANTOR_TEST_LV2_DIR;
    const std::string bundle = lv2 + "/vantor-test.lv2";
    // The last argument is the LV2 search path. Passing it per run lets the same song be opened
    // first with the plug-ins in reach and later without them.
    const auto run = [&](const std::string& arguments, const std::string& path) {
        return cli(dir, arguments, {}, {}, path);
    };
    const CliRun machines = run("machines", lv2);
    ASSERT_EQ(machines.status, 0) << machines.err;
    // Tab-separated columns: kind, type, mode, name, description, version, file, and for LV2 the
    // URI. Type 11 is an LV2 generator, 12 an LV2 effect.
    EXPECT_NE(machines.out.find("lv2\t11\tgenerator\tVantor Test Tone\tVantor Test Tone\tLV2\t" + bundle +
                                "\turn:vantor:test:tone\n"),
              std::string::npos)
        << machines.out;
    // A refused plug-in keeps a row: dashes for type and mode, its URI in place of a name, and the
    // reason as an extra last column.
    EXPECT_NE(machines.out.find("lv2\t-\t-\turn:vantor:test:null\t\t\t" + bundle +
                                "\turn:vantor:test:null\trefused: its instantiate returned nothing\n"),
              std::string::npos)
        << machines.out;

    const std::string song = dir.file("s.vnt");
    ASSERT_EQ(run("new " + quoted(song), lv2).status, 0);
    // The name is given in lower case on purpose: the lookup ignores case.
    CliRun add = run("add " + quoted(song) + " lv2 'vantor test gain'", lv2);
    ASSERT_EQ(add.status, 0) << add.err;
    // The name in the song is cut to 15 characters, so the final "n" of Gain is gone; Tone loses
    // its "e" below.
    EXPECT_EQ(add.out, "Added \"Vantor Test Gai\" in slot 1, wired to slot 0, effect bus 0\n");
    // With --to 1 the tone feeds the gain instead of the Master in slot 0. It gets bus 0 as well,
    // because generators and effects are numbered separately.
    add = run("add " + quoted(song) + " lv2 urn:vantor:test:tone --to 1", lv2);
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(add.out, "Added \"Vantor Test Ton\" in slot 2, wired to slot 1, generator bus 0\n");

    const CliRun info = run("info " + quoted(song), lv2);
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("{\"slot\":1,\"type\":12,\"name\":\"Vantor Test Gai\""), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("{\"slot\":2,\"type\":11,\"name\":\"Vantor Test Ton\""), std::string::npos) << info.out;
    const CliRun render = run("render " + quoted(song) + " " + quoted(dir.file("s.wav")), lv2);
    EXPECT_EQ(render.status, 0) << render.err;

    // The controls are the machine's parameters, by their own values.
    ASSERT_EQ(run("param " + quoted(song) + " 1 offset 0.25", lv2).status, 0);
    // A second run reads the value back, so the 0.25 must have been saved in the song. Level,
    // which was not set, still shows 1.
    const CliRun param = run("param " + quoted(song) + " 1", lv2);
    EXPECT_EQ(param.out, "0\tLevel\t1\t1\t0..4\n1\tOffset\t0.25\t0.25\t-1..1\n") << param.err;
    const CliRun json = run("machines --json", lv2);
    EXPECT_NE(json.out.find("\"file\":\"" + bundle + "\",\"uri\":\"urn:vantor:test:tone\""), std::string::npos)
        << json.out;

    // Where the plug-ins are not found, the machines become Dummies, one message each.
    const CliRun elsewhere = run("info " + quoted(song), dir.file("none"));
    // Slot and name survive and only the type changes, to 255.
    EXPECT_NE(elsewhere.out.find("{\"slot\":1,\"type\":255,\"name\":\"Vantor Test Gai\""), std::string::npos)
        << elsewhere.out;
    EXPECT_NE(elsewhere.err.find("Loading Error: Missing LV2 plug-in \"urn:vantor:test:gain\""), std::string::npos)
        << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("Loading Error: Missing LV2 plug-in \"urn:vantor:test:tone\""), std::string::npos)
        << elsewhere.err;
}

TEST(CliLv2, WithoutLilvTheToolRunsAndNamesLv2Unavailable) {
    test::TempDir dir;
    const std::string lv2 = VANTOR_TEST_LV2_DIR;
    const std::string song = dir.file("s.vnt");
    ASSERT_EQ(cli(dir, "new " + quoted(song), {}, {}, lv2).status, 0);
    // The plug-in has to be added while lilv still loads, so this comes before the library is
    // shadowed below.
    ASSERT_EQ(cli(dir, "add " + quoted(song) + " lv2 urn:vantor:test:gain", {}, {}, lv2).status, 0);
    // A file of that name the dynamic loader finds first and cannot load.
    const std::string lib = dir.file("lib");
    ASSERT_EQ(system(("mkdir -p " + quoted(lib) + " && : > " + quoted(lib + "/liblilv-0.so.0")).c_str()), 0);
    // The assignment goes into the environment of the tool's run alone, so the test process and
    // the two set-up runs above keep the normal library path.
    const auto run = [&](const std::string& arguments) {
        return cli(dir, arguments, {}, {}, lv2, "LD_LIBRARY_PATH=" + quoted(lib));
    };
    const CliRun machines = run("machines");
    ASSERT_EQ(machines.status, 0) << machines.err;
    // The bundle is still found on the search path and listed with the reason, but nothing inside
    // it can be named.
    EXPECT_NE(machines.out.find(lv2 + "/vantor-test.lv2\tLV2 is unavailable: "), std::string::npos) << machines.out;
    EXPECT_EQ(machines.out.find("urn:vantor:test:tone"), std::string::npos) << machines.out;
    const CliRun info = run("info " + quoted(song));
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("{\"slot\":1,\"type\":255,"), std::string::npos) << info.out;
    EXPECT_NE(info.err.find("Missing LV2 plug-in \"urn:vantor:test:gain\""), std::string::npos) << info.err;
    // A song without plug-ins must not depend on lilv at all.
    const std::string empty = dir.file("empty.vnt");
    ASSERT_EQ(run("new " + quoted(empty)).status, 0);
    EXPECT_EQ(run("render " + quoted(empty) + " " + quoted(dir.file("s.wav"))).status, 0);
}

} // namespace
} // namespace vantor
