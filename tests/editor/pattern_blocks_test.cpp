/*
 * Checks the pattern editor's block and whole-pattern editing, driven by the same keys and command
 * ids that the editor handles. A block is marked from the cursor, commands then change the cells
 * inside it, and copies go through clipboards that the editor keeps apart from the marking.
 * Storage always has MAX_LINES lines and MAX_TRACKS tracks, whatever length the pattern has, so
 * several tests look at cells past the pattern's end or in the next pattern to catch writes that
 * go too far.
 */
#include <gtest/gtest.h>

#include <array>

#include "editor/pattern/block_operations.h"
#include "editor/pattern/pattern_commands.h"
#include "editor/virtual_keys.h"
#include "pattern_editor_fixture.h"

namespace vantor {
namespace {

using test::note;
using test::corners;
using test::PatternEditorFixture;

// Fills tracks 0..31 of lines 0..127 with distinct notes: note (line + track) % 120, instrument = line,
// machine = track.
void fillDistinct(PatternEditorFixture& f) {
    for (int32_t l = 0; l < MAX_LINES; ++l)
        for (int32_t t = 0; t < MAX_TRACKS; ++t)
            f.at(l, t) = note(static_cast<uint8_t>((l + t) % 120), static_cast<uint8_t>(l), static_cast<uint8_t>(t));
}

// Marks a block the way a user does, with Ctrl+B at one corner and Ctrl+E at the other. The cursor
// is left on the end corner, so a test that pastes must place it again.
void select(PatternEditorFixture& f, int32_t startLine, int32_t startTrack, int32_t endLine, int32_t endTrack) {
    f.place(startLine, startTrack);
    f.ctrlKey('B');
    f.place(endLine, endTrack);
    f.ctrlKey('E');
}

TEST(PatternBlocks, MarkingKeepsStartBeforeEnd) {
    PatternEditorFixture f;
    select(f, 4, 2, 9, 5);
    EXPECT_TRUE(f.editor.selection().selected());
    EXPECT_EQ(corners(f.editor.selection()), (std::array{4, 2, 9, 5}));
    f.place(12, 7);
    f.ctrlKey('B');  // a start past the end drags the end along
    EXPECT_EQ(corners(f.editor.selection()), (std::array{12, 7, 12, 7}));
    f.place(1, 0);
    f.ctrlKey('E');  // an end before the start drags the start along
    EXPECT_EQ(corners(f.editor.selection()), (std::array{1, 0, 1, 0}));
}

TEST(PatternBlocks, CopyCutPasteAndTheStorageEdge) {
    PatternEditorFixture f;
    f.song.tracks = MAX_TRACKS;
    f.song.patternLines[f.editor.currentPattern()] = MAX_LINES;
    fillDistinct(f);
    select(f, 10, 0, 12, 3);  // 4 tracks x 3 lines
    ASSERT_TRUE(f.editor.runCommand(ID_BLOCK_CUT));
    // Cutting drops the marking, but the clipboard keeps the block's size and cells for the paste
    // below.
    EXPECT_FALSE(f.editor.selection().selected());
    EXPECT_EQ(f.editor.clipboards().blockWidth(), 4);
    EXPECT_EQ(f.editor.clipboards().blockHeight(), 3);
    EXPECT_TRUE(f.at(11, 2).isEmpty());
    EXPECT_EQ(f.at(13, 0), note(13, 13, 0));

    // Pasting 4 tracks at track 30 writes tracks 30 and 31 only; at line 126 only two lines fit.
    PatternEntry beyond = f.song.cell(f.editor.currentPattern() + 1, 0, 0);
    f.place(126, 30);
    ASSERT_TRUE(f.editor.runCommand(ID_BLOCK_PASTE));
    EXPECT_EQ(f.at(126, 30), note(10, 10, 0));
    EXPECT_EQ(f.at(127, 31), note(12, 11, 1));
    EXPECT_EQ(f.at(126, 29), note((126 + 29) % 120, 126, 29));
    EXPECT_EQ(f.song.cell(f.editor.currentPattern() + 1, 0, 0), beyond) << "nothing past line 127";
}

TEST(PatternBlocks, MixPasteFillsOnlyEmptyFields) {
    PatternEditorFixture f;
    f.at(0, 0) = note(50, 2, 3, 0x0C, 0x40);
    select(f, 0, 0, 0, 0);
    f.editor.runCommand(ID_BLOCK_COPY);
    // The target lacks a machine and a command, so it takes 3 and 0x0C from the clipboard. Its own
    // note 30, instrument 7 and parameter 0x11 stay.
    f.at(5, 1) = note(30, 7, NO_MACHINE, 0, 0x11);
    f.place(5, 1);
    f.editor.runCommand(ID_BLOCK_MIX_PASTE);
    EXPECT_EQ(f.at(5, 1), note(30, 7, 3, 0x0C, 0x11));
}

TEST(PatternBlocks, TransposeAndChangesTouchOnlyWhatTheyShould) {
    PatternEditorFixture f;
    f.at(0, 0) = note(2);
    f.at(1, 0) = note(118);
    f.at(2, 0) = note(NOTE_OFF, NO_INSTRUMENT, NO_MACHINE);
    f.at(3, 0) = note(NOTE_TWEAK, 5, 1);
    f.at(4, 0) = PatternEntry{};
    select(f, 0, 0, 4, 0);
    // Transposing stops at the ends of the note range instead of wrapping: 2 - 12 becomes 0, while
    // 118 becomes 106.
    f.editor.runCommand(ID_BLOCK_TRANSPOSE_DOWN_12);
    EXPECT_EQ(f.at(0, 0).note, 0);
    EXPECT_EQ(f.at(1, 0).note, 106);
    // Twice 12 up takes 106 to 130, which is held at NOTE_MAX. Note off, tweaks and empty cells
    // aren't pitches and keep their values.
    f.editor.runCommand(ID_BLOCK_TRANSPOSE_UP_12);
    f.editor.runCommand(ID_BLOCK_TRANSPOSE_UP_12);
    EXPECT_EQ(f.at(1, 0).note, NOTE_MAX);
    EXPECT_EQ(f.at(2, 0).note, NOTE_OFF);
    EXPECT_EQ(f.at(3, 0).note, NOTE_TWEAK);
    EXPECT_EQ(f.at(4, 0).note, NOTE_EMPTY);

    f.song.selectedGeneratorBus = 9;
    f.song.currentInstrument = 33;
    f.editor.runCommand(ID_BLOCK_CHANGE_GENERATOR);
    f.editor.runCommand(ID_BLOCK_CHANGE_INSTRUMENT);
    EXPECT_EQ(f.at(0, 0).machine, 9);
    EXPECT_EQ(f.at(3, 0).instrument, 33);
    EXPECT_EQ(f.at(2, 0).machine, NO_MACHINE) << "empty fields stay empty";
    EXPECT_EQ(f.at(2, 0).instrument, NO_INSTRUMENT);
}

TEST(PatternBlocks, InterpolateEffect) {
    PatternEditorFixture f;
    // Command and parameter count as one number, command * 256 + parameter, so the ramp carries
    // from one byte into the other.
    f.at(0, 3) = note(1, 1, 1, 0x01, 0x00);  // 256
    f.at(4, 3) = note(1, 1, 1, 0x02, 0x03);  // 515
    f.at(2, 4) = note(1, 1, 1, 0x77, 0x77);  // other tracks stay
    // The block is two tracks wide, but the ramp runs on its first track alone.
    select(f, 0, 3, 4, 4);
    f.editor.runCommand(ID_BLOCK_INTERPOLATE);
    const int32_t expected[] = {256, 320, 385, 450, 515};  // step 64.75, truncated
    for (int32_t l = 0; l < 5; ++l) EXPECT_EQ(f.at(l, 3).command * 256 + f.at(l, 3).parameter, expected[l]) << l;
    EXPECT_EQ(f.at(2, 4).command, 0x77);

    f.at(20, 0) = note(1, 1, 1, 0x02, 0x03);  // a falling ramp truncates the value, not the step
    f.at(24, 0) = note(1, 1, 1, 0x01, 0x00);
    select(f, 20, 0, 24, 0);
    f.editor.runCommand(ID_BLOCK_INTERPOLATE);
    // The second value is 515 - 64.75 = 450.25, cut to 450. Cutting the step to 64 first would
    // give 451.
    const int32_t falling[] = {515, 450, 385, 320, 256};
    for (int32_t l = 0; l < 5; ++l) EXPECT_EQ(f.at(20 + l, 0).command * 256 + f.at(20 + l, 0).parameter, falling[l]) << l;

    // Neighbouring lines have none between them to fill, and the end values must stay as they
    // were.
    f.at(10, 0) = note(1, 1, 1, 0x10, 0);
    f.at(11, 0) = note(1, 1, 1, 0x20, 0);
    select(f, 10, 0, 11, 0);
    f.editor.runCommand(ID_BLOCK_INTERPOLATE);
    EXPECT_EQ(f.at(10, 0).command, 0x10) << "adjacent lines change nothing";
    EXPECT_EQ(f.at(11, 0).command, 0x20);
}

// The notes on lines first..first+count-1 of a track; 255 for empty.
std::vector<int> notesOf(PatternEditorFixture& f, int32_t first, int32_t count, int32_t track = 0) {
    std::vector<int> notes;
    for (int32_t l = first; l < first + count; ++l) notes.push_back(f.at(l, track).note);
    return notes;
}

TEST(PatternBlocks, DoubleAndHalve) {
    const int E = NOTE_EMPTY;
    {
        // Half of 3 lines rounds down to 1, so the note at offset 2 is lost although its offset is
        // even.
        PatternEditorFixture f;  // a 3-line block halves to its first line
        for (int32_t l = 0; l < 3; ++l) f.at(4 + l, 0) = note(uint8_t(l + 1));
        select(f, 4, 0, 6, 0);
        f.ctrlKey('H');
        EXPECT_EQ(notesOf(f, 4, 3), (std::vector<int>{1, E, E}));
    }
    {
        PatternEditorFixture f;  // even offsets survive, packed to the top
        for (int32_t l = 0; l < 8; ++l) f.at(l, 0) = note(uint8_t(l + 1));
        select(f, 0, 0, 7, 0);
        f.ctrlKey('H');
        EXPECT_EQ(notesOf(f, 0, 8), (std::vector<int>{1, 3, 5, 7, E, E, E, E}));
        // Doubling doesn't undo halving: notes 2, 4, 6 and 8 are gone, and empty lines take their
        // places.
        f.ctrlKey('D');  // and doubling the block spreads its lines again
        EXPECT_EQ(notesOf(f, 0, 8), (std::vector<int>{1, E, 3, E, 5, E, 7, E}));
    }
    {
        PatternEditorFixture f;  // doubling near the end stops at line 127
        f.song.patternLines[f.editor.currentPattern()] = MAX_LINES;
        for (int32_t l = 120; l < 128; ++l) f.at(l, 0) = note(uint8_t(l - 119));
        PatternEntry beyond = f.song.cell(f.editor.currentPattern() + 1, 0, 0);
        select(f, 120, 0, 127, 0);
        f.ctrlKey('D');
        // Only the first four of the eight lines fit once spread, landing on 120, 122, 124 and
        // 126.
        EXPECT_EQ(notesOf(f, 120, 8), (std::vector<int>{1, E, 2, E, 3, E, 4, E}));
        EXPECT_EQ(f.song.cell(f.editor.currentPattern() + 1, 0, 0), beyond);
    }
    {
        PatternEditorFixture f;  // without a block: the pattern's first half over the whole pattern
        f.song.patternLines[f.editor.currentPattern()] = 7;
        for (int32_t l = 0; l < 7; ++l) f.at(l, 15) = note(uint8_t(l + 1));
        f.at(0, 16) = note(99);  // beyond the 16 tracks in use
        f.ctrlKey('D');
        EXPECT_EQ(notesOf(f, 0, 7, 15), (std::vector<int>{1, E, 2, E, 3, E, E}));
        EXPECT_EQ(f.at(0, 16).note, 99);
    }
}

TEST(PatternBlocks, DeleteAndInsertReachLine127OfAShortPattern) {
    PatternEditorFixture f;
    f.song.patternLines[f.editor.currentPattern()] = 16;
    f.at(10, 2) = note(10);
    f.at(100, 2) = note(100);
    f.at(127, 2) = note(127 - 8);
    f.place(10, 2);
    f.ctrlKey(VK_DELETE);
    EXPECT_EQ(f.at(99, 2).note, 100);
    EXPECT_TRUE(f.at(127, 2).isEmpty());
    EXPECT_EQ(f.at(126, 2).note, 119);
    f.key(VK_INSERT);
    EXPECT_TRUE(f.at(10, 2).isEmpty());
    EXPECT_EQ(f.at(100, 2).note, 100);
    EXPECT_EQ(f.at(127, 2).note, 119);
}

TEST(PatternBlocks, PatternClipboardAndTranspose) {
    PatternEditorFixture f;
    const int32_t pattern = f.editor.currentPattern();
    f.song.patternLines[pattern] = 20;
    // Track 31 is past the 16 tracks in use, yet a pattern cut takes it as well.
    f.at(0, 31) = note(40);
    f.at(19, 0) = note(41);
    f.at(20, 0) = note(42);  // beyond the pattern: not part of it
    f.ctrlKey(VK_F3);        // cut pattern
    EXPECT_TRUE(f.at(0, 31).isEmpty());
    EXPECT_EQ(f.at(20, 0).note, 42);

    // Changing the play order swaps the pattern being edited, so the paste goes to pattern 5 while
    // the clipboard still holds the cut one.
    f.song.playOrder[0] = 5;  // paste into another pattern: it takes the copied length
    f.ctrlKey(VK_F5);
    EXPECT_EQ(f.song.patternLines[5], 20);
    EXPECT_EQ(f.song.cell(5, 0, 31).note, 40);
    EXPECT_EQ(f.song.cell(5, 19, 0).note, 41);
    EXPECT_EQ(f.listener.redraws.back(), RedrawKind::Full);

    f.place(19, 0);
    f.ctrlKey(VK_F2, true);  // +12 from the cursor line on
    EXPECT_EQ(f.song.cell(5, 19, 0).note, 53);
    EXPECT_EQ(f.song.cell(5, 0, 31).note, 40);
    f.ctrlKey(VK_F1);
    EXPECT_EQ(f.song.cell(5, 19, 0).note, 52);
}

// Each command is refused until what it works on exists: a marked block, a filled clipboard or
// something to undo. runCommand reports a refusal by returning false.
TEST(PatternBlocks, CommandsNeedTheirPreconditions) {
    PatternEditorFixture f;
    for (int32_t id : {ID_BLOCK_CUT, ID_BLOCK_COPY, ID_BLOCK_PASTE, ID_BLOCK_MIX_PASTE, ID_BLOCK_INTERPOLATE,
                       ID_BLOCK_TRANSPOSE_UP, ID_PATTERN_UNDO})
        EXPECT_FALSE(f.editor.runCommand(id)) << id;
    EXPECT_TRUE(f.editor.commandEnabled(ID_PATTERN_PROPERTIES));
    select(f, 0, 0, 1, 1);
    EXPECT_TRUE(f.editor.commandEnabled(ID_BLOCK_TRANSPOSE_DOWN));
    // A marked block isn't enough for pasting; the clipboard is filled by the copy that follows.
    EXPECT_FALSE(f.editor.commandEnabled(ID_BLOCK_PASTE));
    f.editor.runCommand(ID_BLOCK_COPY);
    EXPECT_TRUE(f.editor.commandEnabled(ID_BLOCK_MIX_PASTE));
    // Copying changes no cell, so it leaves nothing to undo.
    EXPECT_FALSE(f.editor.commandEnabled(ID_PATTERN_UNDO));
    // The machine view turns pattern commands off even though the clipboard is still filled, and
    // runCommand refuses them as well.
    f.editor.showMachineView();
    EXPECT_FALSE(f.editor.commandEnabled(ID_BLOCK_PASTE));
    EXPECT_FALSE(f.editor.commandEnabled(ID_PATTERN_PROPERTIES));
    EXPECT_FALSE(f.editor.runCommand(ID_BLOCK_PASTE));
}

} // namespace
} // namespace vantor
