/*
 * Drives the pattern editor with virtual key codes and MIDI notes, then checks the cell contents,
 * cursor, listener requests and the ticks that reach the machines. What a key does depends on the
 * cursor column: column 0 takes notes, while columns 1 to 8 take hexadecimal digits. Line and
 * column live in the editor's cursor but the track lives in the song, so tests set and compare
 * both. Most tests rely on the fixture's starting state of octave 4, edit step 1, 16 tracks and 64
 * lines.
 */
#include <gtest/gtest.h>

#include "editor/pattern/note_keys.h"
#include "editor/virtual_keys.h"
#include "pattern_editor_fixture.h"

namespace vantor {
namespace {

using test::PatternEditorFixture;

// Gathers the position from its two owners so that one comparison covers it. The order is line,
// column, track, whereas the fixture's place() takes line, track, column; swapping them compiles
// without complaint.
struct Cursor {
    int32_t line, column, track;
    bool operator==(const Cursor&) const = default;
};
// GoogleTest finds this operator by argument type and uses it to print readable positions when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Cursor& c) {
    return os << "line " << c.line << " column " << c.column << " track " << c.track;
}

TEST(PatternKeys, MovementRules) {
    // 16 tracks, 64 lines.
    const struct {
        const char* name;
        Cursor from;
        int32_t key;
        bool shift, wrap;
        Cursor to;
        int32_t topLineAfter;  // -1: not checked
    } cases[] = {
        {"Down at the end without wrap stays", {63, 0, 0}, VK_DOWN, false, false, {63, 0, 0}, -1},
        {"Down at the end with wrap goes to the top", {63, 0, 0}, VK_DOWN, false, true, {0, 0, 0}, 0},
        {"Up at the top with wrap goes to the end", {0, 0, 0}, VK_UP, false, true, {63, 0, 0}, -1},
        {"Up at the top without wrap stays", {0, 0, 0}, VK_UP, false, false, {0, 0, 0}, -1},
        {"Page Down stops at the end, never wraps", {60, 3, 2}, VK_NEXT, false, true, {63, 3, 2}, -1},
        {"Page Up stops at the top", {10, 3, 2}, VK_PRIOR, false, true, {0, 3, 2}, -1},
        {"Left from the note goes to the previous track's last column", {5, 0, 3}, VK_LEFT, false, false, {5, 8, 2}, -1},
        {"Left at track 0 without wrap stays", {5, 0, 0}, VK_LEFT, false, false, {5, 0, 0}, -1},
        {"Left at track 0 with wrap goes to the last track", {5, 0, 0}, VK_LEFT, false, true, {5, 8, 15}, -1},
        {"Right past the parameter goes to the next track", {5, 8, 3}, VK_RIGHT, false, false, {5, 0, 4}, -1},
        {"Right at the last track without wrap stays", {5, 8, 15}, VK_RIGHT, false, false, {5, 8, 15}, -1},
        {"Right at the last track with wrap goes to track 0", {5, 8, 15}, VK_RIGHT, false, true, {5, 0, 0}, -1},
        {"Tab at the last track goes to track 0", {5, 4, 15}, VK_TAB, false, false, {5, 0, 0}, -1},
        {"Shift+Tab at track 0 goes to the last track", {5, 4, 0}, VK_TAB, true, false, {5, 0, 15}, -1},
        {"Home first goes to the note column", {9, 5, 6}, VK_HOME, false, false, {9, 0, 6}, -1},
        {"Home then to track 0", {9, 0, 6}, VK_HOME, false, false, {9, 0, 0}, -1},
        {"Home then to line 0", {9, 0, 0}, VK_HOME, false, false, {0, 0, 0}, -1},
        {"End first goes to the last column", {9, 5, 6}, VK_END, false, false, {9, 8, 6}, -1},
        {"End then to the last track", {9, 8, 6}, VK_END, false, false, {9, 8, 15}, -1},
        {"End then to the last line", {9, 8, 15}, VK_END, false, false, {63, 8, 15}, -1},
    };
    for (const auto& c : cases) {
        PatternEditorFixture f;
        f.configuration.wrapAround = c.wrap;
        f.place(c.from.line, c.from.track, c.from.column);
        f.editor.cursor().setTopLine(40);
        f.key(c.key, c.shift);
        EXPECT_EQ((Cursor{f.editor.cursor().line(), f.editor.cursor().column(), f.song.cursorTrack}), c.to) << c.name;
        if (c.topLineAfter >= 0) {
            EXPECT_EQ(f.editor.cursor().topLine(), c.topLineAfter) << c.name;
        }
        // One press asks for exactly one Edit redraw, including the cases in which the cursor
        // cannot move.
        EXPECT_EQ(f.listener.redraws, std::vector<RedrawKind>{RedrawKind::Edit}) << c.name;
    }
}

// Values are semitones above the current octave's C, before the octave is added; -1 means that the
// key enters nothing. Layouts differ where letters are placed differently: the lowest C is on Z
// for Standard, W for French and Y for German. Note-off and the two play keys have the same value
// in the three layouts.
TEST(PatternKeys, NoteTablesOfTheThreeLayouts) {
    const struct {
        int32_t key;
        int32_t standard, french, german;
    } cases[] = {
        {'Z', 0, 14, 21},  {'M', 11, 15, 11}, {VK_OEM_COMMA, 12, 11, 12}, {VK_OEM_PERIOD, 14, 12, 14},
        {VK_OEM_2, -1, 14, -1}, {VK_OEM_8, -1, 16, -1}, {'Q', 12, -1, 12}, {'A', -1, 12, -1},
        {'W', 14, 0, 14},  {'Y', 21, 21, 0},  {'2', 13, 13, 13}, {'P', 28, 28, 28}, {'0', 27, 27, 27},
        {'F', -1, -1, -1}, {'K', -1, -1, -1}, {'1', NOTE_OFF, NOTE_OFF, NOTE_OFF},
        {'4', KEY_VALUE_PLAY_CELL, KEY_VALUE_PLAY_CELL, KEY_VALUE_PLAY_CELL},
        {'8', KEY_VALUE_PLAY_LINE, KEY_VALUE_PLAY_LINE, KEY_VALUE_PLAY_LINE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(noteKeyValue(c.key, KEYBOARD_STANDARD, false), c.standard) << c.key;
        EXPECT_EQ(noteKeyValue(c.key, KEYBOARD_FRENCH, false), c.french) << c.key;
        EXPECT_EQ(noteKeyValue(c.key, KEYBOARD_GERMAN, false), c.german) << c.key;
    }
    // The last argument is Shift. It turns the same key from a tweak into an effect tweak.
    EXPECT_EQ(noteKeyValue(VK_OEM_5, KEYBOARD_FRENCH, false), NOTE_TWEAK);
    EXPECT_EQ(noteKeyValue(VK_OEM_5, KEYBOARD_FRENCH, true), NOTE_TWEAK_EFFECT);
    EXPECT_EQ(noteKeyValue('Z', 7, false), 0) << "an unknown layout reads as Standard";
}

TEST(PatternKeys, NoteEntryWritesTheCellAndAdvances) {
    PatternEditorFixture f;
    f.configuration.keyboardMode = KEYBOARD_FRENCH;
    f.song.currentInstrument = 7;
    f.song.selectedGeneratorBus = 3;
    // The cell starts with a command and parameter but no note, to show that entering a note fills
    // in the note, instrument and machine and leaves the other two alone.
    f.at(2, 1) = test::note(NOTE_EMPTY, NO_INSTRUMENT, NO_MACHINE, 0x0C, 0x40);
    f.place(2, 1);
    f.editor.cursor().setEditStep(3);
    f.key('W');  // C on the French layout
    EXPECT_EQ(f.at(2, 1), (PatternEntry{48, 7, 3, 0x0C, 0x40})) << "command and parameter stay";
    EXPECT_EQ(f.editor.cursor().line(), 5);

    f.song.octave = 8;
    f.key('P');  // 28 + 96 = 124, beyond B-9
    EXPECT_EQ(f.at(5, 1).note, NOTE_MAX);

    f.key('F');  // no value: nothing moves, nothing is asked
    EXPECT_EQ(f.editor.cursor().line(), 8);
    // The earlier notes have already asked for redraws, so the list is emptied to show that a key
    // without a value asks for none.
    f.listener.redraws.clear();
    f.key('K');
    EXPECT_EQ(f.editor.cursor().line(), 8);
    EXPECT_TRUE(f.listener.redraws.empty());
}

TEST(PatternKeys, OffTweaksShiftAndDelete) {
    PatternEditorFixture f;
    f.song.selectedGeneratorBus = 5;
    f.at(0, 0) = test::note(30, 4, 1, 0x11, 0x22);
    f.key('1');
    // A note-off typed on the keyboard removes the instrument but takes the selected machine, here
    // bus 5. The MIDI route differs, as MidiNotesEnterUnchanged shows.
    EXPECT_EQ(f.at(0, 0), (PatternEntry{NOTE_OFF, NO_INSTRUMENT, 5, 0x11, 0x22}));
    EXPECT_EQ(f.editor.cursor().line(), 1);

    f.key(VK_OEM_5, true);  // Shift+\ is the effect tweak and moves down, not across
    EXPECT_EQ(f.at(1, 0).note, NOTE_TWEAK_EFFECT);
    EXPECT_EQ(f.editor.cursor().line(), 2);
    EXPECT_EQ(f.song.cursorTrack, 0);

    f.key('Z', true);  // Shift+note enters the note and moves to the next track
    EXPECT_EQ(f.at(2, 0).note, 48);
    EXPECT_EQ(f.editor.cursor().line(), 2);
    EXPECT_EQ(f.song.cursorTrack, 1);
    EXPECT_EQ(f.editor.cursor().column(), 0);

    // In the note column Delete empties the whole cell, including instrument and machine, and then
    // advances like an entry. In the other columns it clears one field.
    f.at(2, 1) = test::note(12);
    f.key(VK_DELETE);
    EXPECT_TRUE(f.at(2, 1).isEmpty());
    EXPECT_EQ(f.editor.cursor().line(), 3);
}

TEST(PatternKeys, EditStepZeroStepsThroughColumns) {
    PatternEditorFixture f;
    f.editor.cursor().setEditStep(0);
    f.key('Z');
    EXPECT_EQ(f.editor.cursor().column(), 1);
    EXPECT_EQ(f.editor.cursor().line(), 0);

    f.place(4, 0, 8);
    f.key('7');
    EXPECT_EQ(f.at(4, 0).parameter, 0x07);
    EXPECT_EQ(f.editor.cursor().column(), 0);
    EXPECT_EQ(f.editor.cursor().line(), 5);
}

// Columns 1 and 2 are the high and low digits of the instrument, 3 and 4 of the machine, 5 and 6
// of the command, 7 and 8 of the parameter. A digit replaces its own half: 9 typed in column 1
// turns 0x12 into 0x92. Delete on either digit clears the whole field, to the "none" value for
// instrument and machine and to 0 for command and parameter.
TEST(PatternKeys, HexDigitsKeepTheOtherDigit) {
    const struct {
        int32_t column;
        PatternEntry before;
        int32_t key;
        PatternEntry after;
    } cases[] = {
        {2, {}, 'D', {NOTE_EMPTY, 0x0D, NO_MACHINE, 0, 0}},           // empty counts as 0, not 0xFD
        {1, {}, 'A', {NOTE_EMPTY, 0xA0, NO_MACHINE, 0, 0}},
        {1, {1, 0x12, 0, 0, 0}, VK_NUMPAD9, {1, 0x92, 0, 0, 0}},
        {4, {1, 0, 0x34, 0, 0}, 'F', {1, 0, 0x3F, 0, 0}},
        {5, {1, 0, 0, 0x56, 0}, '0', {1, 0, 0, 0x06, 0}},
        {8, {1, 0, 0, 0, 0x78}, 'B', {1, 0, 0, 0, 0x7B}},
        {1, {1, 0x12, 0x34, 0x56, 0x78}, VK_DELETE, {1, NO_INSTRUMENT, 0x34, 0x56, 0x78}},
        {3, {1, 0x12, 0x34, 0x56, 0x78}, VK_DELETE, {1, 0x12, NO_MACHINE, 0x56, 0x78}},
        {6, {1, 0x12, 0x34, 0x56, 0x78}, VK_DELETE, {1, 0x12, 0x34, 0, 0x78}},
        {7, {1, 0x12, 0x34, 0x56, 0x78}, VK_DELETE, {1, 0x12, 0x34, 0x56, 0}},
    };
    for (const auto& c : cases) {
        PatternEditorFixture f;
        f.at(3, 2) = c.before;
        f.place(3, 2, c.column);
        f.key(c.key);
        EXPECT_EQ(f.at(3, 2), c.after) << "column " << c.column << " key " << c.key;
        // Digits and Delete both advance by the edit step, but the cursor stays on its column, so
        // a run of values can be typed downwards.
        EXPECT_EQ(f.editor.cursor().line(), 4);
    }
    PatternEditorFixture f;
    f.place(3, 2, 3);
    f.key('G');  // not a hexadecimal digit
    EXPECT_TRUE(f.at(3, 2).isEmpty());
    EXPECT_EQ(f.editor.cursor().line(), 3);
}

TEST(PatternKeys, OctaveStepsAsAByte) {
    PatternEditorFixture f;
    f.song.octave = 0;
    // Divide lowers the octave and Multiply raises it. Lowering it from 0 leads to 8, the highest
    // octave, while raising it at 8 changes nothing.
    f.key(VK_DIVIDE);
    EXPECT_EQ(f.song.octave, 8);
    f.key(VK_MULTIPLY);
    EXPECT_EQ(f.song.octave, 8);
    f.key(VK_DIVIDE);
    EXPECT_EQ(f.song.octave, 7);
    EXPECT_EQ(f.listener.redraws.back(), RedrawKind::Full) << "the title shows the octave";
}

TEST(PatternKeys, PreviewsGoToTheSelectedGenerator) {
    PatternEditorFixture f;
    test::TestGenerator& sampler = f.generatorOnBus(2);  // a Sampler by type
    f.song.selectedGeneratorBus = 2;
    f.song.currentInstrument = 9;
    f.at(0, 4) = test::note(NOTE_EMPTY, NO_INSTRUMENT, NO_MACHINE, 0x0C, 0x20);
    f.place(0, 4);
    f.key('Z');
    // A preview tick carries the track it is played on and the complete cell after entry, so the
    // command and parameter already in the cell are heard with the new note.
    ASSERT_EQ(sampler.ticks.size(), 1u);
    EXPECT_EQ(sampler.ticks[0].first, 4);
    EXPECT_EQ(sampler.ticks[0].second, (PatternEntry{48, 9, 2, 0x0C, 0x20}));

    // Any other machine gets no instrument.
    const int32_t other = f.fixture.addEffect();
    // An effect is put on a generator bus here to get a machine that is not a sampler. The
    // instrument is removed from the tick alone, not from the stored cell.
    f.song.generatorBus[3] = static_cast<uint8_t>(other);
    f.song.selectedGeneratorBus = 3;
    f.place(0, 5);
    f.key('Z');
    const auto& otherTicks = f.fixture.at<test::TestEffect>(other).ticks;
    ASSERT_EQ(otherTicks.size(), 1u);
    EXPECT_EQ(otherTicks[0].second, (PatternEntry{48, NO_INSTRUMENT, 3, 0, 0}));
    EXPECT_EQ(f.at(0, 5).instrument, 9) << "the cell still gets the instrument";
    f.song.selectedGeneratorBus = 2;

    // Play cell sends the cell under the cursor; play line every unmuted track's cell with a machine.
    f.at(7, 0) = test::note(20, 1, 2);
    f.at(7, 1) = test::note(21, 1, 2);
    f.at(7, 2) = test::note(22, 1, 2);
    f.at(7, 3) = test::note(23, 1, 70);  // beyond the generator buses
    f.song.trackMuted[1] = 1;
    // The earlier preview is still recorded, so the ticks are cleared before counting.
    sampler.ticks.clear();
    f.place(7, 0);
    f.key('4');
    f.key(VK_UP);
    f.key('8');
    ASSERT_EQ(sampler.ticks.size(), 3u);
    EXPECT_EQ(sampler.ticks[0].second.note, 20);
    EXPECT_EQ(sampler.ticks[1].first, 0);
    EXPECT_EQ(sampler.ticks[2].first, 2);
    EXPECT_EQ(f.at(7, 0), test::note(20, 1, 2)) << "playing changes nothing";
}

TEST(PatternKeys, LiveChordLandsOnConsecutiveTracksOfThePlayingLine) {
    for (const int32_t firstTrack : {5, 14}) {  // 14: the chord wraps past the last of 16 tracks
        PatternEditorFixture f;
        f.editor.cursor().setFollowSong(true);
        f.player.playing = true;
        f.player.line = 9;
        f.place(2, firstTrack);
        for (int32_t k : {'Z', 'C', 'B'}) f.key(k);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(f.at(9, (firstTrack + i) % 16).note, std::vector<int>({48, 52, 55})[i]) << firstTrack;
        EXPECT_EQ(f.editor.cursor().line(), 2) << "the cursor does not advance while following";
        // Ends the chord: the cursor track, which moved along with the notes, goes back to where
        // the chord began, and the count restarts at 0.
        f.editor.entry().restoreChordTrack();
        EXPECT_EQ(f.song.cursorTrack, firstTrack);
        EXPECT_EQ(f.editor.entry().chordCount(), 0);
    }
}

TEST(PatternKeys, MidiNotesEnterUnchanged) {
    PatternEditorFixture f;
    f.song.currentInstrument = 3;
    f.editor.enterNote(61, false);
    EXPECT_EQ(f.at(0, 0).note, 61) << "no octave is added";
    f.editor.enterNote(NOTE_OFF, true);
    EXPECT_EQ(f.at(1, 0), (PatternEntry{NOTE_OFF, 3, 0, 0, 0})) << "a MIDI note-off carries the instrument";
    EXPECT_EQ(f.song.cursorTrack, 1);

    f.editor.showMachineView();
    f.editor.enterNote(40, false);
    EXPECT_TRUE(f.at(1, 1).isEmpty());
}

TEST(PatternKeys, SelectorsSequenceAndParameterWindows) {
    PatternEditorFixture f;
    f.ctrlKey(VK_LEFT);  // at bus 0: ignored
    f.ctrlKey(VK_UP);    // at instrument 0: ignored
    EXPECT_EQ(f.song.selectedGeneratorBus, 0);
    EXPECT_EQ(f.listener.machineSelections + f.listener.instrumentSelections, 0);
    f.song.currentInstrument = 253;
    f.ctrlKey(VK_DOWN);  // 254 is the preview slot, not selectable
    EXPECT_EQ(f.song.currentInstrument, 253);
    f.ctrlKey(VK_RIGHT);
    EXPECT_EQ(f.song.selectedGeneratorBus, 1);
    EXPECT_EQ(f.listener.machineSelections, 1);

    f.key(VK_RETURN, true);  // bus 1 names nothing yet
    f.generatorOnBus(1);
    f.song.genMode = true;
    f.key(VK_RETURN, true);
    // A single entry after two presses shows that the press on the unassigned bus opened no
    // window.
    EXPECT_EQ(f.listener.parameterWindows, std::vector<int32_t>{1});

    f.song.editPosition = 126;
    // The selection mark must move with the edit position, so an old mark on position 3 is set up
    // to be cleared.
    f.song.playOrderSelected[3] = 1;
    f.ctrlKey(VK_ADD);
    f.ctrlKey(VK_ADD);  // 127 is the last position
    EXPECT_EQ(f.song.editPosition, 127);
    EXPECT_EQ(f.song.playOrderSelected[3], 0);
    EXPECT_EQ(f.song.playOrderSelected[127], 1);
    // Without Ctrl the same keys change the pattern at the edit position instead of the position
    // itself. It stops at 127 and at 0 and does not wrap.
    f.song.playOrder[127] = 126;
    f.key(VK_ADD);
    f.key(VK_ADD);
    EXPECT_EQ(f.song.playOrder[127], 127);
    f.song.playOrder[127] = 0;
    f.key(VK_SUBTRACT);
    EXPECT_EQ(f.song.playOrder[127], 0);
    // Five presses of these keys lead to two refreshes, matching the two that changed a value;
    // presses at a limit ask for nothing.
    EXPECT_EQ(f.listener.sequencerRefreshes, 2);

    f.editor.cursor().setFollowSong(true);  // back in the pattern editor the edit position follows a playing player
    f.player.position = 4;
    f.editor.showMachineView();
    f.editor.showPatternEditor();
    EXPECT_EQ(f.song.editPosition, 127) << "not a stopped one";
    f.player.playing = true;
    f.editor.showMachineView();
    f.editor.showPatternEditor();
    EXPECT_EQ(f.song.editPosition, 4);
    f.player.playing = false;

    f.editor.showMachineView();  // only the keys of both views work there
    f.key(VK_DOWN);
    f.ctrlKey(VK_RIGHT);
    EXPECT_EQ(f.editor.cursor().line(), 0);
    EXPECT_EQ(f.song.selectedGeneratorBus, 2);
}

} // namespace
} // namespace vantor
