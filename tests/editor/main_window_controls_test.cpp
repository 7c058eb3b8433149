/*
 * Checks the logic behind the main window's controls apart from any real window: tempo steps, the
 * level meter, the machine, instrument and track selectors, the title, and the window's opening
 * place. Most cases are tables of an input and its expected result, chosen around the limits. The
 * selector tests also look at the song afterwards, because a refused choice must leave it as it
 * was.
 */
#include <gtest/gtest.h>

#include "editor/main_window/window_place.h"

#include <cstdio>
#include <cstring>

#include "editor/main_window/level_meter.h"
#include "editor/main_window/selectors.h"
#include "editor/main_window/tempo_control.h"
#include "editor/main_window/window_title.h"
#include "support/test_song.h"

namespace vantor {
namespace {

TEST(TempoControl, StepsStayWithinTheirLimits) {
    // Tempo is held to 33 to 999. Pairs sit on both sides of a limit: 43 - 10 reaches 33 exactly,
    // while 42 - 10 = 32 is raised to 33.
    const struct { int32_t from, step, tempo; } tempos[] = {
        {33, -10, 33}, {42, -10, 33}, {43, -10, 33}, {44, -10, 34}, {125, 1, 126},
        {995, 10, 999}, {999, 1, 999}, {989, 10, 999}, {988, 10, 998}, {125, -1, 124},
    };
    for (const auto& c : tempos) EXPECT_EQ(steppedTempo(c.from, c.step), c.tempo) << c.from << " " << c.step;
    // Ticks per beat are held to 1 to 32 in the same way.
    const struct { int32_t from, step, ticks; } ticks[] = {{32, 1, 32}, {31, 1, 32}, {1, -1, 1}, {4, -1, 3}};
    for (const auto& c : ticks) EXPECT_EQ(steppedTicksPerBeat(c.from, c.step), c.ticks) << c.from;
}

TEST(TempoControl, ChangesRecomputeTheSongsTiming) {
    test::SongFixture f(44100);
    Song& song = *f.song;
    song.setTempo(125, 4, 44100);
    changeTempo(song, 10);
    EXPECT_EQ(song.bpm, 135);
    // samplesPerTick is derived from the tempo and has to follow it: 2646000 / 540 = 4900 here,
    // and 2646000 / 675 = 3920 after the change of ticks.
    EXPECT_EQ(song.samplesPerTick, 44100 * 60 / (135 * 4));
    changeTicksPerBeat(song, 1);
    EXPECT_EQ(song.ticksPerBeat, 5);
    EXPECT_EQ(song.samplesPerTick, 44100 * 60 / (135 * 5));
}

TEST(LevelMeter, TwoAndAHalfPixelsPerDecibelDownToTheCutOff) {
    // The bar is 226 pixels plus 2.5 * 20 * log10(level / 32768), with the fraction dropped. Level
    // 2 gives 226 - 210.7 = 15.3, so 15; 32767 falls just short of 226 and gives 225.
    const struct { int32_t level, pixels; } cases[] = {
        {-5, 0},        // below 1 counts as 1: -225.8 is past the cut-off
        {1, 0},   {2, 15},        // -210.7
        {16384, 210},   // -6 dB
        {32767, 225},   {32768, 226}, {100000, 226},  // at or above full scale the bar is full
    };
    for (const auto& c : cases) EXPECT_EQ(levelMeterPixels(c.level), c.pixels) << c.level;
}

TEST(Selectors, MachineListsShowTheChosenBus) {
    test::SongFixture f;
    Song& song = *f.song;
    const int32_t generator = f.addGenerator();
    const int32_t effect = f.addEffect();
    std::snprintf(song.machines[generator]->name, 16, "Bass");
    std::snprintf(song.machines[effect]->name, 16, "Echo");
    // A bus entry holds a machine's slot number, and generators and effects have separate tables.
    // That is why bus 3 shows a name in one list and is blank in the other.
    song.generatorBus[3] = static_cast<uint8_t>(generator);
    song.effectBus[7] = static_cast<uint8_t>(effect);
    song.effectBus[8] = 99;  // names a slot without a machine
    EXPECT_EQ(machineSelectorText(song, true, 3), "03: Bass");
    EXPECT_EQ(machineSelectorText(song, true, 7), "07:");
    EXPECT_EQ(machineSelectorText(song, false, 7), "07: Echo");
    EXPECT_EQ(machineSelectorText(song, false, 3), "03:");
    EXPECT_EQ(machineSelectorText(song, false, 8), "08:");
    EXPECT_EQ(machineSelectorText(song, false, 63), "63:");
    std::snprintf(song.instruments[12].name, 32, "Kick");
    EXPECT_EQ(instrumentSelectorText(song, 12), "012:  Kick");
    EXPECT_EQ(instrumentSelectorText(song, 253), "253:  empty");
}

TEST(Selectors, ChoicesOutsideTheirListsChangeNothing) {
    test::SongFixture f;
    Song& song = *f.song;
    EXPECT_TRUE(selectMachine(song, 63));
    EXPECT_FALSE(selectMachine(song, 64));
    EXPECT_FALSE(selectMachine(song, -1));
    // Still 63: the two refused choices did not touch the selection.
    EXPECT_EQ(song.selectedGeneratorBus, 63);
    EXPECT_TRUE(selectInstrument(song, 253));
    EXPECT_FALSE(selectInstrument(song, 254));  // the preview slot is not offered
    EXPECT_EQ(song.currentInstrument, 253);

    // Track 9 would still exist among 32 tracks, yet choosing a track count sends the cursor back
    // to track 0.
    song.cursorTrack = 9;
    EXPECT_TRUE(chooseTracks(song, 28));
    // The list index is four less than the track count, so item 28 means 32 tracks, and 29 is past
    // the end.
    EXPECT_EQ(song.tracks, 32);
    EXPECT_EQ(song.cursorTrack, 0);
    EXPECT_FALSE(chooseTracks(song, 29));
    EXPECT_EQ(tracksItem(song), 28);
    chooseMachineKind(song, 1);
    EXPECT_FALSE(song.genMode);
    EXPECT_EQ(machineKindItem(song), 1);
}

TEST(WindowTitle, NamesTheSongFile) {
    test::SongFixture f;
    EXPECT_EQ(mainWindowTitle(*f.song), "[Untitled.vnt] Vantor Modular Music Creation Studio");
    std::memset(f.song->fileName, 'a', sizeof f.song->fileName);  // no terminator: read up to the field's end
    // 256 is the size of the filled field, and 39 the length of the brackets and the fixed text
    // around the name.
    EXPECT_EQ(mainWindowTitle(*f.song).size(), 256u + 39u);
}

// The main window opens where it was when it lies enough on the screen, else over 90 % of it, centred.
TEST(MainWindowPlace, RememberedWhenOnTheScreenElseNinetyPercentCentred) {
    using P = Configuration::WindowPlace;
    const P screen{0, 30, 1920, 1050};  // below a top panel
    // 90 % of 1920 x 1050 is 1728 x 945. Centring leaves 96 at the left and 52 at the top after
    // rounding down, and the screen's own top of 30 makes that 82.
    const P firstRun{96, 82, 1728, 945};
    const struct {
        const char* name;
        std::optional<P> remembered;
        P expected;
    } cases[] = {
        {"first run", std::nullopt, firstRun},
        {"remembered", P{100, 100, 800, 600}, P{100, 100, 800, 600}},
        {"partly off the screen", P{1800, 900, 800, 600}, firstRun},  // 120 x 180 visible
        {"on a screen no longer there", P{2500, 100, 800, 600}, firstRun},
        {"no size", P{100, 100, 0, 600}, firstRun},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure message, since the checks below are shared by the
        // whole table.
        SCOPED_TRACE(c.name);
        const P place = mainWindowPlace(c.remembered, screen);
        EXPECT_EQ(place.x, c.expected.x);
        EXPECT_EQ(place.y, c.expected.y);
        EXPECT_EQ(place.width, c.expected.width);
        EXPECT_EQ(place.height, c.expected.height);
    }
}

} // namespace
} // namespace vantor
