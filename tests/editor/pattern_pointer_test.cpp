/*
 * Checks the pointer side of the pattern editor, from pure layout arithmetic to clicks, drags and
 * the context menu. The layout functions turn client sizes and offsets into tracks, lines and
 * columns, and the pointer handlers use that geometry relative to the first shown track and top
 * line. Both of these are updated by prepareRedraw, so tests that scroll or shrink the view call
 * it before they read or click. A press sets an anchor, moves with the button held build a block,
 * and a release without a drag places the cursor.
 */
#include <gtest/gtest.h>

#include <array>

#include "editor/pattern/pattern_layout.h"
#include "pattern_editor_fixture.h"

namespace vantor {
namespace {

using test::corners;
using test::PatternEditorFixture;

// Client x of an offset inside shown track column k, and client y inside grid row r.
int32_t xAt(int32_t column, int32_t offset) { return PATTERN_GRID_LEFT + PATTERN_TRACK_WIDTH * column + offset; }
// Rows are 13 pixels high, so adding 6 aims at the middle and a test can shift by a pixel without
// leaving the row.
int32_t yAt(int32_t row) { return PATTERN_GRID_TOP + PATTERN_ROW_HEIGHT * row + 6; }

TEST(PatternLayout, ShownTracksAndLines) {
    // A track is 111 pixels wide and one track's width is lost to the surroundings: 444 / 111 - 1
    // = 3, while 443 still gives 2. Lines follow the same pattern with three rows lost: 78 / 13 -
    // 3 = 3. Neither result drops below 2, even for a size of 0.
    const struct { int32_t width, tracks; } widths[] = {{0, 2}, {332, 2}, {333, 2}, {443, 2}, {444, 3}, {1920, 16}};
    for (const auto& w : widths) EXPECT_EQ(visibleTracks(w.width), w.tracks) << w.width;
    const struct { int32_t height, lines; } heights[] = {{0, 2}, {64, 2}, {65, 2}, {78, 3}, {1080, 80}};
    for (const auto& h : heights) EXPECT_EQ(visibleLines(h.height), h.lines) << h.height;

    // The cursor track is kept near the middle and the result is limited to the existing tracks.
    // With 10 of 32 shown, track 15 gives 15 - 5 = 10, track 3 is held at 0, and track 31 is held
    // at 32 - 10 = 22.
    const struct { int32_t cursor, tracks, visible, first; } firsts[] = {
        {7, 8, 16, 0}, {0, 8, 16, 0}, {3, 32, 10, 0}, {15, 32, 10, 10}, {31, 32, 10, 22},
    };
    for (const auto& c : firsts) EXPECT_EQ(firstShownTrack(c.cursor, c.tracks, c.visible), c.first) << c.cursor;

    // The pairs test both edges of each column's click area.
    const int32_t columnOfOffset[][2] = {{0, 0},  {27, 0}, {28, 1}, {39, 1}, {40, 2},  {47, 2},
                                         {48, 3}, {59, 3}, {60, 4}, {69, 4}, {70, 5},  {82, 5},
                                         {83, 6}, {90, 6}, {91, 7}, {99, 7}, {100, 8}, {110, 8}};
    for (const auto& c : columnOfOffset) EXPECT_EQ(cursorColumnAtOffset(c[0]), c[1]) << c[0];
    EXPECT_EQ(cursorColumnSpan(0).width, 28);
    // Column 5 is clicked from offset 70 but its span starts at 71, so the click areas and the
    // spans are not interchangeable.
    EXPECT_EQ(cursorColumnSpan(5).offset, 71);
}

TEST(PatternLayout, ScrollingRule) {
    const struct {
        const char* name;
        int32_t cursor, top, lines, visible;
        bool following;
        int32_t player;
        ScrollState result;
    } cases[] = {
        {"the cursor is centred", 40, 0, 64, 20, false, 0, {40, 30, false}},
        {"centring stops at the top", 5, 9, 64, 20, false, 0, {5, 0, false}},
        {"and at the last full page", 63, 0, 64, 20, false, 0, {63, 44, false}},
        {"a cursor past a shortened pattern comes back", 70, 0, 64, 20, false, 0, {63, 44, false}},
        {"a short pattern never scrolls", 10, 3, 16, 20, false, 0, {10, 0, false}},
        {"the player within three quarters: no scroll", 0, 0, 64, 20, true, 15, {0, 0, false}},
        {"the player past three quarters scrolls", 0, 0, 64, 20, true, 16, {0, 11, true}},
        {"the player above the view scrolls", 0, 30, 64, 20, true, 2, {0, 0, true}},
        {"at the last page the view stays", 0, 44, 64, 20, true, 63, {0, 44, false}},
    };
    for (const auto& c : cases) {
        const ScrollState s = applyScrollingRule(c.cursor, c.top, c.lines, c.visible, c.following, c.player);
        EXPECT_EQ(s.cursorLine, c.result.cursorLine) << c.name;
        EXPECT_EQ(s.topLine, c.result.topLine) << c.name;
        EXPECT_EQ(s.fullPattern, c.result.fullPattern) << c.name;
    }
}

TEST(PatternLayout, FollowingThePlayerWidensThePlayingLineRedraw) {
    PatternEditorFixture f;
    f.editor.cursor().setClientSize(800, 13 * 23);  // 20 lines
    f.editor.cursor().setFollowSong(true);
    f.player.playing = true;
    f.player.line = 16;
    EXPECT_EQ(f.editor.cursor().prepareRedraw(RedrawKind::PlayingLine), RedrawKind::FullPattern);
    EXPECT_EQ(f.editor.cursor().topLine(), 11);
    EXPECT_EQ(f.editor.cursor().prepareRedraw(RedrawKind::PlayingLine), RedrawKind::PlayingLine);
    EXPECT_TRUE(f.editor.cursor().playingEditedPosition());
    f.song.editPosition = 1;
    EXPECT_FALSE(f.editor.cursor().playingEditedPosition());
}

TEST(PatternPointer, ClickPlacesTheCursorOnTheCellAndColumn) {
    PatternEditorFixture f;
    f.editor.cursor().setClientSize(500, 13 * 13);  // 3 tracks, 10 lines shown
    f.song.cursorTrack = 9;                // shows tracks 8..10
    // The first shown track is worked out here; clicking earlier would use the old view, in which
    // shown column 2 is a different track.
    f.editor.cursor().prepareRedraw(RedrawKind::Full);
    ASSERT_EQ(f.editor.cursor().firstShownTrack(), 8);
    const int32_t top = f.editor.cursor().topLine();
    // Shown column 2 is track 8 + 2 = 10, and offset 95 falls in cursor column 7, which covers 91
    // to 99.
    f.editor.pointerDown(xAt(2, 95), yAt(4));
    f.editor.pointerUp(xAt(2, 95), yAt(4));
    EXPECT_FALSE(f.editor.selection().selected());
    EXPECT_EQ(f.song.cursorTrack, 10);
    EXPECT_EQ(f.editor.cursor().line(), top + 4);
    EXPECT_EQ(f.editor.cursor().column(), 7);

    f.editor.pointerDown(10, 5);  // the title band does nothing
    f.editor.pointerUp(10, 5);
    EXPECT_EQ(f.song.cursorTrack, 10);
}

TEST(PatternPointer, HeaderMuteAndSolo) {
    PatternEditorFixture f;
    const int32_t y = 25;
    // The header buttons act on the press, so no release is needed. Offsets 60 and 78 both hit the
    // mute button, which toggles; 90 and 107 both hit solo.
    f.editor.pointerDown(xAt(3, 60), y);
    EXPECT_EQ(f.song.trackMuted[3], 1);
    f.editor.pointerDown(xAt(3, 78), y);
    EXPECT_EQ(f.song.trackMuted[3], 0);
    f.editor.pointerDown(xAt(3, 50), y);  // between the buttons
    EXPECT_EQ(f.song.trackMuted[3], 0);

    f.editor.pointerDown(xAt(5, 90), y);
    EXPECT_EQ(f.song.soloTrack, 5);
    // Solo mutes the other tracks up to MAX_TRACKS, not just the 16 in use. A second press on the
    // same track clears the solo and unmutes them all.
    for (int32_t t = 0; t < MAX_TRACKS; ++t) EXPECT_EQ(f.song.trackMuted[t], t == 5 ? 0 : 1) << t;
    f.editor.pointerDown(xAt(5, 107), y);
    EXPECT_EQ(f.song.soloTrack, -1);
    for (int32_t t = 0; t < MAX_TRACKS; ++t) EXPECT_EQ(f.song.trackMuted[t], 0) << t;
    EXPECT_EQ(f.editor.selection().selected(), false);
}

TEST(PatternPointer, DragSelectsABlockFromTheAnchor) {
    PatternEditorFixture f;
    f.place(0, 0);
    f.editor.pointerDown(xAt(1, 10), yAt(2));
    f.editor.pointerMove(xAt(1, 11), yAt(2) + 1, true);  // within a pixel: ignored
    EXPECT_FALSE(f.editor.selection().selected());
    f.editor.pointerMove(xAt(3, 10), yAt(6), true);  // first real move: the cell under the pointer
    EXPECT_TRUE(f.editor.selection().selected());
    EXPECT_EQ(corners(f.editor.selection()), (std::array{6, 3, 6, 3}));
    f.editor.pointerMove(xAt(0, 10), yAt(7), true);  // then the rectangle spanned with the anchor
    EXPECT_EQ(corners(f.editor.selection()), (std::array{2, 0, 7, 1}));
    f.editor.pointerUp(xAt(0, 10), yAt(7));
    EXPECT_EQ(f.editor.cursor().line(), 0) << "after a drag the cursor stays";
    EXPECT_EQ(f.song.cursorTrack, 0);

    f.editor.pointerMove(xAt(2, 10), yAt(9), true);  // no press in the grid: no drag
    EXPECT_EQ(f.editor.selection().endLine(), 7);
    f.editor.pointerDown(xAt(1, 10), yAt(3));  // a new press clears the selection
    EXPECT_FALSE(f.editor.selection().selected());
}

TEST(PatternPointer, DraggingPastTheEdgesScrolls) {
    PatternEditorFixture f;
    f.editor.cursor().setClientSize(500, 13 * 13);  // 3 tracks, 10 lines shown
    f.editor.cursor().prepareRedraw(RedrawKind::Full);
    f.editor.pointerDown(xAt(0, 10), yAt(1));
    f.editor.pointerMove(xAt(0, 10), yAt(8), true);  // within the last three rows
    // The view scrolls by a line during the move and the selection ends at the line now under the
    // pointer: 1 + 8 = 9, not 8. The next move works the same way, giving 2 + 9 = 11.
    EXPECT_EQ(f.editor.selection().endLine(), 9);
    f.editor.cursor().prepareRedraw(RedrawKind::Edit);
    EXPECT_EQ(f.editor.cursor().topLine(), 1);
    f.editor.pointerMove(xAt(0, 10), yAt(9), true);
    f.editor.cursor().prepareRedraw(RedrawKind::Edit);
    EXPECT_EQ(f.editor.cursor().topLine(), 2);
    EXPECT_EQ(f.editor.selection().endLine(), 2 + 9);

    f.editor.pointerMove(xAt(3, 10), yAt(5), true);  // right of the last shown track
    // Dragging past the right edge moves the cursor track by one, which is what scrolls the view
    // sideways, while the selection already reaches track 3.
    EXPECT_EQ(f.song.cursorTrack, 1);
    EXPECT_EQ(f.editor.selection().endTrack(), 3);
    f.editor.pointerMove(xAt(0, 10), 30, true);  // above the grid: the line above the first shown
    EXPECT_EQ(f.editor.selection().startLine(), 1);
    EXPECT_EQ(f.editor.selection().endLine(), 1);
}

TEST(PatternPointer, RightPressMovesTheCursorAndOpensTheMenu) {
    PatternEditorFixture f;
    f.editor.rightPointerDown(xAt(2, 0), 5);  // above the grid: line limited to the pattern
    EXPECT_EQ(f.song.cursorTrack, 2);
    EXPECT_EQ(f.editor.cursor().line(), 0);
    f.editor.rightPointerDown(xAt(1, 45), yAt(3));
    EXPECT_EQ(f.song.cursorTrack, 1);
    EXPECT_EQ(f.editor.cursor().line(), 3);
    // Offset 45 lies in column 2, which covers 40 to 47, so a right press sets the column as well
    // as line and track.
    EXPECT_EQ(f.editor.cursor().column(), 2);
    ASSERT_EQ(f.listener.menus.size(), 2u);
    // The menu opens 100 pixels to the right of the pointer, at the same height. The press above
    // the grid opened one too, hence two entries.
    EXPECT_EQ(f.listener.menus[1], (std::pair{xAt(1, 45) + 100, yAt(3)}));
}

} // namespace
} // namespace vantor
