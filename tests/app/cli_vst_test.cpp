// vantor-cli with VST plug-ins: adding them by catalogue name and by path, and rendering a song
// that holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "app/cli_run.h"
#include "app/core/long_lived_objects.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "plugins/native/plugin_host.h"
#include "support/sample_fixtures.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// Checks how the command-line program treats songs that hold VST plug-ins, both when the plug-ins
// are found and when they are not. A helper builds a starting song with the engine itself, and the
// tests then run commands on the saved file, choosing with the plug-in search path whether its
// machines load. Pointing that path at another directory makes the same song one with a missing
// plug-in, and pointing it back shows whether anything was lost. The results are judged by exit
// status, messages, the stored bytes and whether a rendered file holds any sound.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A song in which the test instrument plays a few notes into the Master.
bool writeToneSong(const std::string& path) {
    // Nothing is saved when the machine cannot be made or wired, and the callers assert on the
    // result. The wire assumes that the first machine created lands in slot 1.
    test::SongFixture f;
    PluginHost host(f.settings, f.messages);
    f.factory = studioMachineFactory(host);
    Song& song = *f.song;
    const std::string tone = std::string(VANTOR_TEST_VST_DIR) + "/vst_tone.so";
    if (!song.createMachine(MACHINE_VST_INSTRUMENT, 40, 40, tone.c_str()) || !song.connect(1, 0)) return false;
    song.generatorBus[0] = 1;
    for (int32_t line = 0; line < 8; line += 2) song.cell(0, line, 0) = PatternEntry{uint8_t(40 + line), 0, 0, 0, 0};
    song.patternLines[0] = 8;
    return saveSong(song, path);
}

TEST(CliVst, AddsVstPluginsByNameAndPathAndRendersASongHoldingThem) {
    test::TempDir dir;
    const std::string vst = VANTOR_TEST_VST_DIR;
    const std::string song = dir.file("s.vnt");
    ASSERT_TRUE(writeToneSong(song));

    CliRun run = cli(dir, "add " + quoted(song) + " vst mono_fx_without_name", vst);
    ASSERT_EQ(run.status, 0) << run.err;
    // The tone instrument holds slot 1, so this effect gets slot 2. Its 20-character catalogue
    // name is cut to 15 characters for the machine.
    EXPECT_EQ(run.out, "Added \"mono_fx_without\" in slot 2, wired to slot 0, effect bus 0\n");
    // With --to the new machine feeds slot 2 instead of the Master, which makes a chain of two
    // effects.
    run = cli(dir, "add " + quoted(song) + " vst " + quoted(vst + "/vst_gain.so") + " --to 2", vst);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Added \"Test Effect\" in slot 3, wired to slot 2, effect bus 1\n");
    EXPECT_EQ(run.err, "");

    const CliRun info = cli(dir, "info " + quoted(song), vst);
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("{\"slot\":1,\"type\":9,\"name\":\"Test Tone Instr\""), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("{\"slot\":2,\"type\":10,\"name\":\"mono_fx_without\""), std::string::npos);
    EXPECT_NE(info.out.find("{\"slot\":3,\"type\":10,\"name\":\"Test Effect\""), std::string::npos);
    EXPECT_EQ(info.err.find("Missing"), std::string::npos) << info.err;

    const std::string wav = dir.file("s.wav");
    run = cli(dir, "render " + quoted(song) + " " + quoted(wav), vst);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<uint8_t> bytes = test::readFile(wav);
    // A plain PCM WAV header takes 44 bytes, so a longer file has sample data, and one byte other
    // than zero after the header shows that the song was not silent.
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_TRUE(std::any_of(bytes.begin() + 44, bytes.end(), [](uint8_t b) { return b != 0; }));

    // Where the catalogue does not find them, the machines become Dummies and the user is told.
    const CliRun elsewhere = cli(dir, "info " + quoted(song), dir.file("empty"));
    EXPECT_NE(elsewhere.out.find("{\"slot\":1,\"type\":255,\"name\":\"Test Tone Instr\""), std::string::npos);
    EXPECT_NE(elsewhere.err.find("Loading Error: Missing VST plug-in \"vst_tone.so\""), std::string::npos)
        << elsewhere.err;
    EXPECT_NE(elsewhere.out.find("\"missingPlugin\":{\"kind\":\"VST\",\"library\":\"vst_tone.so\"}"), std::string::npos)
        << elsewhere.out;
    // Reading a song with missing plug-ins still succeeds: the loss is told on stderr and in the
    // output, not by the exit status.
    EXPECT_EQ(elsewhere.status, 0);
}

TEST(CliVst, CommandsOnASongWithAMissingPluginExitWithStatus3UnlessAllowedAndLoseNothing) {
    test::TempDir dir;
    const std::string vst = VANTOR_TEST_VST_DIR;
    const std::string song = dir.file("s.vnt");
    ASSERT_TRUE(writeToneSong(song));
    // The reference for the refusals below, taken before any command has touched the song.
    const std::vector<uint8_t> stored = test::readFile(song);
    const std::string sample = dir.file("kick.wav");
    {
        // The block keeps this name local, as it is used again below for the output path. The file
        // must be closed before a command reads it, so closing it is part of the assertion.
        const test::Bytes wav = test::wavFile(test::cat({test::riffChunk("fmt ", test::fmtBody(1, 2, 16)),
                                                          test::riffChunk("data", test::samples16({100, -100}))}));
        std::FILE* out = std::fopen(sample.c_str(), "wb");
        ASSERT_TRUE(out && std::fwrite(wav.data(), 1, wav.size(), out) == wav.size() && std::fclose(out) == 0);
    }
    const std::string wav = dir.file("out.wav");
    // Reading needs no permission.
    const CliRun printed = cli(dir, "pattern " + quoted(song) + " 0", dir.file("empty"));
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(cli(dir, "param " + quoted(song) + " 0", dir.file("empty")).status, 0);
    // The printed pattern becomes the input of the pattern command below, so writing it back keeps
    // the notes that the last render needs.
    const std::string text = dir.file("pattern.txt");
    std::ofstream(text) << printed.out;
    const std::string s = quoted(song);
    // The order matters: the second part of the test picks play by its index 1 and leaves out the
    // last two by taking the first eight. The commands are valid apart from the missing plug-in,
    // so status 3 can be put down to that alone. The wire command halves the volume of a wire that
    // exists, which still lets the instrument be heard.
    const std::string commands[] = {"render " + s + " " + quoted(wav), "play " + s + " --seconds 1", "wave " + s + " 3 " + quoted(sample),
                                    "add " + s + " builtin Gainer", "pattern " + s + " 0 --set " + quoted(text),
                                    "set " + s + " title Kept", "param " + s + " 0 Level 200", "wire " + s + " 1 0 --volume 0.5",
                                    "unwire " + s + " 1 0", "remove " + s + " 1"};
    for (const std::string& command : commands) {
        const CliRun run = cli(dir, command, dir.file("empty"));
        EXPECT_EQ(run.status, 3) << command << "\n" << run.err;
        EXPECT_NE(run.err.find("--allow-missing"), std::string::npos) << run.err;
        EXPECT_TRUE(test::readFile(song) == stored) << command;
    }
    // A refused render must stop before it creates its output file.
    EXPECT_FALSE(std::filesystem::exists(wav));

    // Allowed, the commands go on; the song keeps its VST machine, which plays once the plug-in is back
    // (the last two, which would take it away, were refused above).
    for (const std::string& command : std::span(commands).first(8)) {
        // Play needs a sound device, which the machine running the tests may not have, so it is
        // run separately below.
        if (command == commands[1]) continue;
        const CliRun run = cli(dir, command + " --allow-missing", dir.file("empty"));
        EXPECT_EQ(run.status, 0) << command << "\n" << run.err;
    }
    // Naming a device that doesn't exist keeps the outcome from depending on the sound hardware.
    // The one thing checked is that the status is no longer 3, so the missing plug-in is not what
    // stops it.
    const CliRun play = cli(dir, commands[1] + " --allow-missing --device no-such-device", dir.file("empty"));
    EXPECT_NE(play.status, 3) << play.err;
    // The allowed render in the loop already wrote this file, hence --force. With the plug-ins
    // found again, the instrument must sound in a song that was saved several times without it.
    ASSERT_EQ(cli(dir, "render " + quoted(song) + " " + quoted(wav) + " --force", vst).status, 0);
    const std::vector<uint8_t> bytes = test::readFile(wav);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_TRUE(std::any_of(bytes.begin() + 44, bytes.end(), [](uint8_t b) { return b != 0; }));
    const CliRun info = cli(dir, "info " + quoted(song), vst);
    // Type 9 is what the instrument had when its plug-in was found, against 255 while it was
    // missing. The Gainer shows that the edits made in between were saved as well.
    EXPECT_NE(info.out.find("{\"slot\":1,\"type\":9,"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"name\":\"Gainer\""), std::string::npos);
}

} // namespace
} // namespace vantor
