/*
 * Pins down the editor's text, path and status helpers by giving them fixed input and comparing
 * the result. Most of these helpers are plain functions, so their tests need no setup, and system
 * figures come from literal text instead of the running machine. The properties and CPU tests
 * build a song first: one writes through a model and reads the song's own buffers, the other sets
 * load figures in the song and reads back formatted rows. Damaged input has to give empty lists,
 * zeros or figures within range.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "editor/song/cpu_monitor.h"
#include "editor/song/file_filter.h"
#include "editor/song/file_names.h"
#include "editor/song/song_properties.h"
#include "editor/song/song_text.h"
#include "editor/song/system_status.h"
#include "support/test_song.h"

namespace vantor {
namespace {

TEST(FileFilter, WindowsFiltersInQtsForm) {
    EXPECT_EQ(qtFilterList(SONG_FILTER),
              (std::vector<std::string>{"Songs (*.vnt)", "Vantor Block (*.vnb)", "All (*)"}));
    EXPECT_EQ(qtFilterList(RECORD_FILTER), (std::vector<std::string>{"Wav Files (*.wav)", "All Files (*)"}));
    // Patterns are separated by semicolons on the way in and by spaces on the way out. The extra
    // bar at the end adds no empty second entry.
    EXPECT_EQ(qtFilterList("Samples|*.wav;*.iff||"), (std::vector<std::string>{"Samples (*.wav *.iff)"}));
    EXPECT_TRUE(qtFilterList("").empty());
    // A name with an empty pattern after it is dropped, not listed as a filter that matches
    // nothing.
    EXPECT_TRUE(qtFilterList("Name only|").empty());
}

TEST(FileNames, ExtensionsAndPaths) {
    EXPECT_TRUE(hasExtension("A.VNT", ".vnt"));
    // The name has to contain the dot: "vnt" alone is a file name, not an extension.
    EXPECT_FALSE(hasExtension("vnt", ".vnt"));
    // The dot in the directory "/a.b" does not count as an extension, so ".wav" is still added.
    EXPECT_EQ(withDefaultExtension("/a.b/take", "wav"), "/a.b/take.wav");
    EXPECT_EQ(withDefaultExtension("/a/take.raw", "wav"), "/a/take.raw");
    const PathParts parts = splitPath("/home/me/song.vnt");
    EXPECT_EQ(parts.directory, "/home/me");
    EXPECT_EQ(parts.name, "song.vnt");
    EXPECT_FALSE(splitPath("song.vnt").hasDirectory);
    // The directory of a file in the root is "/" itself, and joining must not double that slash.
    EXPECT_EQ(joinPath(splitPath("/x.vnt").directory, "x.vnt"), "/x.vnt");
}

TEST(SongText, CutsAtCharacterBoundariesAndReadsLatin1) {
    EXPECT_EQ(cutUtf8("abc", 63), "abc");
    EXPECT_EQ(cutUtf8("ab\xC3\xA9", 3), "ab");  // "é" would be split
    // 0xE9 with nothing after it is not valid UTF-8, so the text is read as Latin-1 and the byte
    // becomes C3 A9. The next line is already valid UTF-8 and must pass unchanged, not be
    // converted a second time.
    EXPECT_EQ(displayText("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_EQ(displayText("Caf\xC3\xA9"), "Caf\xC3\xA9");
    EXPECT_EQ(displayText("one\r\ntwo"), "one\ntwo");
    // Five bytes, but three characters: the length counts characters.
    EXPECT_EQ(utf8Length("\xC3\xA9t\xC3\xA9"), 3u);
}

TEST(SongProperties, EditsGoIntoTheSongAtOnceCutToTheirFields) {
    test::SongFixture f;
    SongProperties properties(*f.song);
    EXPECT_EQ(properties.title(), "Untitled");
    properties.setTitle(std::string(70, 't'));
    properties.setAuthor("\xC3\xA9" + std::string(62, 'a'));  // 64 bytes: the last 'a' goes
    properties.setComments(std::string(300, 'c'));
    // The setters write straight into the song's character arrays, without a separate apply call.
    // strlen also shows that each cut text is still terminated: 63 characters for title and
    // author, 255 for comments.
    EXPECT_EQ(std::strlen(f.song->title), 63u);
    EXPECT_EQ(std::strlen(f.song->author), 63u);
    EXPECT_EQ(std::strlen(f.song->comments), 255u);
    properties.setAuthor(std::string(62, 'a') + "\xC3\xA9");  // 64 bytes: the whole "é" goes
    EXPECT_EQ(std::strlen(f.song->author), 62u);
}

TEST(SystemStatus, MemInfo) {
    const MemoryStatus s = parseMemInfo("MemTotal:       16000000 kB\n"
                                        "MemFree:         1000000 kB\n"
                                        "MemAvailable:   12000000 kB\n"
                                        "SwapTotal:       2000000 kB\n"
                                        "SwapFree:        1500000 kB\n"
                                        "CommitLimit:    10000000 kB\n"
                                        "Committed_AS:    4000000 kB\n");
    // Load is the share not available: (16000000 - 12000000) / 16000000 = 25%. MemFree is ignored
    // while MemAvailable is present, otherwise the load would be about 94%.
    EXPECT_EQ(s.memoryLoad, 25);
    const MemoryTexts t = memoryTexts(s);
    EXPECT_EQ(t.available, "75%");
    EXPECT_EQ(t.physical, "12000000 / 16000000 K");
    EXPECT_EQ(t.pageFile, "1500000 / 2000000 K");
    // Virtual memory is the commit limit less what is committed: 10000000 - 4000000.
    EXPECT_EQ(t.virtualMemory, "6000000 / 10000000 K");
}

TEST(SystemStatus, DamagedMemInfoGivesZerosNotNonsense) {
    const char* damaged[] = {
        "",
        "MemTotal: lots\nMemAvailable: -5 kB\n",
        "MemTotal: 100 MB\n",
        "MemAvailable: 500 kB\nMemTotal: 100 kB\nCommitLimit: 10 kB\nCommitted_AS: 99 kB\n",
        "MemTotal:\nMemTotal 5\n:::\n\n",
        "MemTotal: 99999999999999999999999 kB\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        const MemoryStatus s = parseMemInfo(text);
        // These bounds must hold for every text in the list, including the one that claims more
        // available than total memory and more committed than its limit, and the one whose number
        // fits no integer type.
        EXPECT_LE(s.physicalAvailable, s.physicalTotal);
        EXPECT_GE(s.commitAvailable, 0);
        EXPECT_GE(s.memoryLoad, 0);
        EXPECT_LE(s.memoryLoad, 100);
    }
    // A unit other than kB makes the line count as absent; reading it as 100 would be wrong by a
    // factor of 1024.
    EXPECT_EQ(parseMemInfo("MemTotal: 100 MB\n").physicalTotal, 0);
    EXPECT_EQ(parseMemInfo("MemTotal: 1000 kB\nMemFree: 250 kB\n").memoryLoad, 75);  // without MemAvailable
}

TEST(SystemStatus, CpuMhz) {
    // 2394.562 is rounded to the nearest whole number, and the second processor's 800 is not
    // averaged in.
    EXPECT_EQ(parseCpuMhz("processor\t: 0\ncpu MHz\t\t: 2394.562\ncpu MHz\t\t: 800.000\n"), 2395);
    EXPECT_EQ(parseCpuMhz("processor\t: 0\n"), 0);
    EXPECT_EQ(parseCpuMhz("cpu MHz : nan\ncpu MHz : -3\n"), 0);
    EXPECT_EQ(processorText(2395), "2395 MHZ");
}

TEST(CpuMonitor, RowsAndFigures) {
    test::SongFixture f;
    const int32_t gen = f.addGenerator();
    const int32_t fx = f.addEffect();
    f.song->connect(gen, fx);
    f.song->connect(fx, 0);
    std::strcpy(f.song->machines[gen]->name, "Lead");
    f.song->machines[0]->cpu = 20;
    f.song->machines[gen]->cpu = 125;
    f.song->machines[fx]->cpu = 5;
    // Loads are kept in tenths of a percent, so 200 here is 20.0% and the Master's 20 is 2.0%.
    f.song->playback.cpuTotal = 200;

    const std::vector<CpuMonitorRow> rows = cpuMonitorRows(*f.song);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "001: Master");
    EXPECT_EQ(rows[0].type, "Master");
    EXPECT_EQ(rows[0].wireIns, "1");
    EXPECT_EQ(rows[1].name, "002: Lead");
    EXPECT_EQ(rows[1].machine, "TestGen");
    EXPECT_EQ(rows[1].type, "Generator");
    EXPECT_EQ(rows[1].wireOuts, "1");
    EXPECT_EQ(rows[2].type, "Effect");
    EXPECT_EQ(rows[2].wireIns, "1");

    CpuFigures figures = cpuFigures(*f.song, rows);
    EXPECT_EQ(figures.rowCpu, (std::vector<std::string>{"2.0%", "12.5%", "0.5%"}));
    // 2.0 + 12.5 + 0.5 = 15.0. Routing is what the total has beyond the machines: 22.0 - 15.0 =
    // 7.0.
    EXPECT_EQ(figures.machines, "15.0%");
    EXPECT_EQ(figures.total, "22.0%");  // the chunk plus the Master
    EXPECT_EQ(figures.routing, "7.0%");

    f.song->deleteMachine(fx);  // gone before the list was filled again
    figures = cpuFigures(*f.song, rows);
    // The rows are a snapshot taken earlier, so a row may name a machine that no longer exists. It
    // keeps its place with an empty text, so that figures and rows still match by index.
    EXPECT_EQ(figures.rowCpu[2], "");
}

} // namespace
} // namespace vantor
