/*
 * Checks the play controls and the step the main window takes each time the player moves.
 * Transport starts and stops the player and remembers the edit position it started from, so a stop
 * can return there. The periodic step comes in two layers: decidePeriodicUpdate turns plain inputs
 * into a set of actions, and followPlayer runs that step on a real song and player. The player's
 * lineChanged flag links the two sides, and taking it marks a line as handled.
 */
#include <gtest/gtest.h>

#include "editor/main_window/periodic_update.h"
#include "editor/main_window/transport.h"
#include "engine/song/master.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// play() records the edit position anew on every start. The first start is at 2, and stop(false)
// leaves the moved position 5 alone. The second start is therefore at 5, so stop(true) brings 7
// back to 5 and returns true because the position moved.
TEST(Transport, PlayClearsTheClipLampAndStopWithFollowSongReturns) {
    test::SongFixture f;
    Song& song = *f.song;
    Player& player = *f.player;
    Transport transport(song, player);
    auto& master = f.at<Master>(0);
    master.clipped = true;
    song.editPosition = 2;
    transport.play();
    EXPECT_FALSE(master.clipped);
    EXPECT_TRUE(player.playing);
    EXPECT_EQ(player.position, 2);
    EXPECT_EQ(player.line, 0);

    song.editPosition = 5;  // following the song moved it
    EXPECT_FALSE(transport.stop(false));
    EXPECT_EQ(song.editPosition, 5);
    transport.play();
    song.editPosition = 7;
    EXPECT_TRUE(transport.stop(true));
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(song.editPosition, 5);
    EXPECT_FALSE(transport.stop(true));  // already there

    master.clipped = true;  // the lamp clicked while stopped
    transport.resetClip();
    EXPECT_FALSE(master.clipped);
}

TEST(Transport, PlayBlockStartsAtTheLowestSelectedPosition) {
    test::SongFixture f;
    Song& song = *f.song;
    Player& player = *f.player;
    Transport transport(song, player);
    song.playOrder[4] = 9;
    song.playOrder[6] = 3;
    std::fill(std::begin(song.playOrderSelected), std::end(song.playOrderSelected), 0);
    // Positions 4 and 6 are both marked, so the block starts at 4 and plays pattern 9, the entry
    // in playOrder[4].
    song.playOrderSelected[6] = song.playOrderSelected[4] = 1;
    song.editPosition = 1;
    transport.playBlock();
    EXPECT_TRUE(player.playing);
    EXPECT_TRUE(player.playBlock);
    EXPECT_EQ(player.position, 4);
    EXPECT_EQ(player.pattern, 9);
    // The remembered start is the edit position 1, not the block's first position 4.
    EXPECT_EQ(transport.playStartPosition(), 1);
    transport.stop(false);
    EXPECT_FALSE(player.playBlock);

    // Nothing selected: the edit position is the block.
    song.playOrderSelected[4] = song.playOrderSelected[6] = 0;
    // With no marks left, playBlock() marks position 6 itself, as the last check shows, and plays
    // pattern 3 from playOrder[6].
    song.editPosition = 6;
    transport.playBlock();
    EXPECT_EQ(player.position, 6);
    EXPECT_EQ(player.pattern, 3);
    EXPECT_EQ(song.playOrderSelected[6], 1);
}

// A line step needs both conditions: a stopped player with a pending flag does nothing, and
// neither does a playing one without a new line.
TEST(PeriodicUpdate, ActsOnlyWhenThePlayerMovedALine) {
    PeriodicInputs in;
    in.playing = true;
    in.lineChanged = false;
    EXPECT_FALSE(decidePeriodicUpdate(in).lineStep);
    in.playing = false;
    in.lineChanged = true;
    EXPECT_FALSE(decidePeriodicUpdate(in).lineStep);

    in = {.playing = true, .lineChanged = true, .position = 0x1A, .pattern = 0x0B, .line = 12};
    const PeriodicActions a = decidePeriodicUpdate(in);
    EXPECT_TRUE(a.lineStep);
    EXPECT_EQ(a.statusText, "[Playing] Pos: 1A   Pat: 0B   Lin: 12");
    EXPECT_TRUE(a.resetChordCount);
    // Stop takes the play position off the status bar and leaves any other message.
    EXPECT_EQ(statusTextAfterStop(a.statusText), "Ready");
    EXPECT_EQ(statusTextAfterStop("Song Saved"), "Song Saved");
}

TEST(PeriodicUpdate, PatternEditorRedrawsThePlayingLineOrFollows) {
    using R = PatternRedraw;
    // The flag is cleared whenever the pattern editor shows, followed or not. Moving the edit
    // position also needs following and a row other than 3, and it turns the redraw from one line
    // into the full pattern. The list follows by the same row test, but in either view.
    const struct {
        bool editor, follow;
        int32_t row;
        bool clear, move;
        R redraw;
        bool chord, list;
    } cases[] = {
        // position 3 throughout; `row` is the list's current row
        {true, false, 3, true, false, R::PlayingLine, false, false},
        {true, false, 1, true, false, R::PlayingLine, false, false},
        {true, true, 3, true, false, R::PlayingLine, true, false},
        {true, true, 1, true, true, R::FullPattern, true, true},
        {false, true, 1, false, false, R::None, true, true},  // machine view: the list still follows
        {false, false, 1, false, false, R::None, false, false},
    };
    for (const auto& c : cases) {
        PeriodicInputs in{.playing = true, .lineChanged = true, .position = 3, .pattern = 0, .line = 0,
                          .followSong = c.follow, .patternEditorShown = c.editor, .listCurrentRow = c.row};
        const PeriodicActions a = decidePeriodicUpdate(in);
        SCOPED_TRACE(testing::Message() << c.editor << c.follow << c.row);
        EXPECT_EQ(a.clearLineChanged, c.clear);
        EXPECT_EQ(a.moveEditPosition, c.move);
        EXPECT_EQ(a.redraw, c.redraw);
        EXPECT_EQ(a.restoreChordTrack, c.chord);
        EXPECT_EQ(a.followListRow, c.list);
    }
}

// The line step on the song and the player: the flag is taken only where the pattern editor shows
// the line, the edit position moves only when following the song to another row.
TEST(PeriodicUpdate, FollowingThePlayerTakesItsLineFlagAndMovesTheEditPosition) {
    test::SongFixture f;
    Song& song = *f.song;
    Player& player = *f.player;
    // The temporary Transport is gone after this statement, but the playing state lives in the
    // player. The position is set afterwards because play() sets it from the edit position.
    Transport(song, player).play();
    player.position = 3;
    song.editPosition = 1;
    player.lineChanged = true;
    // With the pattern editor hidden the flag stays set, which is why the next call can step again
    // without raising it.
    PeriodicActions a = followPlayer(song, player, {.followSong = true, .patternEditorShown = false, .listCurrentRow = 1});
    EXPECT_TRUE(a.lineStep);
    EXPECT_TRUE(player.lineChanged);
    EXPECT_EQ(song.editPosition, 1);
    EXPECT_EQ(a.position, 3);

    a = followPlayer(song, player, {.followSong = true, .patternEditorShown = true, .listCurrentRow = 1});
    EXPECT_FALSE(player.lineChanged);
    EXPECT_EQ(song.editPosition, 3);
    // The call before took the flag, so the same line isn't handled twice.
    EXPECT_FALSE(followPlayer(song, player, {.followSong = true, .patternEditorShown = true}).lineStep);

    // Reading the repaint request also clears it, so one tweak gives one repaint.
    EXPECT_FALSE(takeParameterRepaint(song));
    song.tweakRepaint = true;
    EXPECT_TRUE(takeParameterRepaint(song));
    EXPECT_FALSE(takeParameterRepaint(song));
}

} // namespace
} // namespace vantor
