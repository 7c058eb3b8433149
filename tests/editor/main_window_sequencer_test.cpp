/*
 * Tests the play-order editor of the main window. Each test places the edit position or play
 * length in the song, calls the sequencer, and checks both the song's arrays and the returned
 * REFRESH flags, which tell the window what to redraw. The sequencer works on the song itself, so
 * tests may change the song directly between calls. Positions run from 0 to 127, while the length
 * may reach 128.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "editor/main_window/sequencer.h"
#include "support/test_song.h"

namespace vantor {
namespace {

class SequencerTest : public testing::Test {
protected:
    void SetUp() override {
        // Neighbouring entries differ and lie between 100 and 119, so a shift by one row shows up,
        // as does a 0 written by an edit.
        for (int32_t i = 0; i < MAX_SEQUENCE; ++i) song.playOrder[i] = static_cast<uint8_t>(100 + i % 20);
    }
    // The order of these members matters: the song reference needs the fixture, and the sequencer
    // needs the song.
    test::SongFixture f;
    Song& song = *f.song;
    Sequencer sequencer{song};
};

TEST_F(SequencerTest, InsertAndDeleteShiftTheSequence) {
    song.editPosition = 0;
    EXPECT_EQ(sequencer.insert(), REFRESH_LIST | REFRESH_DISPLAYS | REFRESH_VIEW);
    EXPECT_EQ(song.playOrder[0], 0);
    EXPECT_EQ(song.playOrder[1], 100);
    EXPECT_EQ(song.playOrder[127], 100 + 126 % 20);  // the old last entry is lost
    sequencer.remove();
    EXPECT_EQ(song.playOrder[0], 100);
    EXPECT_EQ(song.playOrder[126], 100 + 126 % 20);
    EXPECT_EQ(song.playOrder[127], 0);

    // At the last row there is nothing behind to shift: the insert just replaces that entry with
    // 0, and row 126 keeps its value.
    song.editPosition = 127;
    sequencer.insert();
    EXPECT_EQ(song.playOrder[127], 0);
    EXPECT_EQ(song.playOrder[126], 100 + 126 % 20);
}

TEST_F(SequencerTest, SpreadClearAndPatternSteps) {
    song.editPosition = 0;
    sequencer.spread();
    EXPECT_EQ(song.playOrder[0], 100);  // nothing before position 0
    song.editPosition = 3;
    sequencer.spread();
    // Rows before the edit position receive their own row numbers; the entry at the position, 103,
    // is kept.
    EXPECT_EQ((std::vector<int>(song.playOrder, song.playOrder + 4)), (std::vector<int>{0, 1, 2, 103}));

    song.playOrder[3] = 127;
    // Pattern numbers stop at 127 and at 0. The refresh flags come back here even though the entry
    // did not change.
    EXPECT_EQ(sequencer.patternUp(), REFRESH_ROW | REFRESH_DISPLAYS | REFRESH_VIEW);
    EXPECT_EQ(song.playOrder[3], 127);
    song.playOrder[3] = 0;
    sequencer.patternDown();
    EXPECT_EQ(song.playOrder[3], 0);
    sequencer.patternUp();
    // Rows, patterns and lengths are shown as two hexadecimal digits: row 127 is 7F, and its entry
    // 107 is 6B.
    EXPECT_EQ(sequencer.patternText(), "01");
    EXPECT_EQ(sequencer.rowText(3), "03: 01");
    EXPECT_EQ(sequencer.rowText(127), "7F: 6B");  // 100 + 127 % 20

    sequencer.clear();
    EXPECT_EQ(std::accumulate(song.playOrder, song.playOrder + MAX_SEQUENCE, 0), 0);
}

TEST_F(SequencerTest, PositionAndLengthLimits) {
    song.editPosition = 0;
    sequencer.positionBack();
    EXPECT_EQ(song.editPosition, 0);
    song.editPosition = 127;
    sequencer.positionForward();
    EXPECT_EQ(song.editPosition, 127);
    EXPECT_EQ(sequencer.positionText(), "7F");

    song.playLength = 126;
    // The first call goes from 126 to 127 and the second has to stay there.
    sequencer.lengthUp();
    sequencer.lengthUp();
    EXPECT_EQ(song.playLength, 127);  // ">" stops at 127 ...
    sequencer.lengthToHere();
    EXPECT_EQ(song.playLength, 128);  // ... while "SLen" at position 127 gives 128
    EXPECT_EQ(sequencer.lengthText(), "80");
    song.playLength = 1;
    sequencer.lengthDown();
    EXPECT_EQ(song.playLength, 1);
}

TEST_F(SequencerTest, PlayingTime) {
    song.setTempo(120, 4, 44100);
    for (int32_t i = 0; i < 4; ++i) song.playOrder[i] = static_cast<uint8_t>(i);
    // 120 * 4 / 60 makes 8 lines a second, so the four patterns last 8, 8, 2 and 0.125 seconds;
    // the time adds up the first playLength entries.
    song.patternLines[0] = 64;  // 8 s at 120 bpm, 4 ticks per beat
    song.patternLines[1] = 64;
    song.patternLines[2] = 16;
    song.patternLines[3] = 1;
    const struct { int32_t length; const char* text; } cases[] = {
        {0, "00:00"}, {1, "00:08"}, {2, "00:16"}, {3, "00:18"}, {4, "00:19"},  // 18.125 s rounds up
    };
    for (const auto& c : cases) {
        song.playLength = c.length;
        EXPECT_EQ(sequencer.playingTimeText(), c.text) << c.length;
    }
    // A part of a second counts as a whole one, and the carry reaches the minutes: 59.5 becomes 60
    // and reads 01:00, while exactly 60.0 stays there.
    const struct { double seconds; const char* text; } times[] = {
        {59.5, "01:00"}, {60.0, "01:00"}, {119.99, "02:00"}, {61.2, "01:02"}, {3599.0, "59:59"},
    };
    for (const auto& t : times) EXPECT_EQ(playingTimeText(t.seconds), t.text) << t.seconds;
}

TEST_F(SequencerTest, ListSelectionMovesTheEditPositionOnlyForOneRow) {
    song.editPosition = 0;
    std::array<bool, MAX_SEQUENCE> rows{};
    // With two rows selected there is no single row to move to, so the flags are stored but the
    // edit position stays.
    rows[2] = rows[5] = true;
    EXPECT_EQ(sequencer.selectionChanged(rows), REFRESH_NOTHING);
    EXPECT_EQ(song.playOrderSelected[2], 1);
    EXPECT_EQ(song.playOrderSelected[5], 1);
    EXPECT_EQ(song.editPosition, 0);

    rows[2] = false;
    EXPECT_EQ(sequencer.selectionChanged(rows), REFRESH_DISPLAYS | REFRESH_VIEW);
    EXPECT_EQ(song.editPosition, 5);
    EXPECT_EQ(song.playOrderSelected[2], 0);

    // Row 6 held 106 and now holds 105 like row 5, so moving there changes the displays but not
    // the pattern in view.
    song.playOrder[6] = song.playOrder[5];  // same pattern: no redraw of the view
    rows[5] = false;
    rows[6] = true;
    EXPECT_EQ(sequencer.selectionChanged(rows), REFRESH_DISPLAYS);
    EXPECT_EQ(song.editPosition, 6);
}

TEST_F(SequencerTest, DoubleClickPutsTheRowNumberAtTheEditPosition) {
    song.editPosition = 4;
    EXPECT_EQ(sequencer.doubleClicked(9), REFRESH_ROW | REFRESH_DISPLAYS | REFRESH_VIEW);
    EXPECT_EQ(song.playOrder[4], 9);
    // The entry already is 9, so nothing needs redrawing; 128 is refused as beyond the last row.
    EXPECT_EQ(sequencer.doubleClicked(9), REFRESH_NOTHING);
    EXPECT_EQ(sequencer.doubleClicked(128), REFRESH_NOTHING);
}

TEST_F(SequencerTest, FollowSongShowsThePlayersPositionWhilePlaying) {
    song.playOrderSelected[1] = song.playOrderSelected[2] = 1;
    song.editPosition = 1;
    sequencer.showFlags();
    // Follow Song is on, the song is playing and the player is at row 3. The edit position goes
    // there, and the list highlights that row in place of the stored selection.
    EXPECT_EQ(sequencer.followSongChanged(true, true, 3), REFRESH_DISPLAYS | REFRESH_VIEW);
    EXPECT_EQ(song.editPosition, 3);
    EXPECT_TRUE(sequencer.rowShownSelected(3));
    EXPECT_FALSE(sequencer.rowShownSelected(1));
    EXPECT_EQ(song.playOrderSelected[1], 1);  // the flags stay for Play Block
    EXPECT_EQ(sequencer.currentRow(), 3);

    // With Follow Song off, the list goes back to showing the stored flags of rows 1 and 2.
    sequencer.followSongChanged(false, false, 3);
    EXPECT_TRUE(sequencer.rowShownSelected(1));
    EXPECT_TRUE(sequencer.rowShownSelected(2));
    EXPECT_FALSE(sequencer.rowShownSelected(3));
}

} // namespace
} // namespace vantor
