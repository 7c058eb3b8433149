// Previews that stop on their key's release, writing switched off, Shift selections and the wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor/pattern/pattern_commands.h"
#include "editor/virtual_keys.h"
#include "pattern_editor_fixture.h"

namespace vantor {
namespace {

using test::PatternEditorFixture;
using Ticks = std::vector<std::pair<int32_t, uint8_t>>;  // track and note of each Tick

Ticks notesOf(const test::TestGenerator& g) {
    Ticks out;
    for (const auto& [track, entry] : g.ticks) out.push_back({track, entry.note});
    return out;
}

struct PreviewFixture : PatternEditorFixture {
    PreviewFixture() : gen(generatorOnBus(3)) {
        song.selectedGeneratorBus = 3;
        song.octave = 4;
    }
    std::vector<PatternEntry> pattern() {
        std::vector<PatternEntry> cells;
        for (int32_t line = 0; line < MAX_LINES; ++line)
            for (int32_t track = 0; track < MAX_TRACKS; ++track) cells.push_back(at(line, track));
        return cells;
    }
    test::TestGenerator& gen;
};

TEST(PatternPreview, AKeysReleaseStopsWhatItsPressPlayedOnThatTrackAndLeavesThePattern) {
    PreviewFixture f;
    f.place(0, 5);
    f.key('Q');                    // C-5 written on line 0, played on track 5
    const auto written = f.pattern();
    f.editor.keyUp('Q');
    f.editor.keyUp('Q');           // a second release has nothing left to stop
    f.editor.keyUp('F');           // nor has a key that played nothing
    EXPECT_EQ(notesOf(f.gen), (Ticks{{5, 60}, {5, NOTE_OFF}}));
    EXPECT_EQ(f.gen.ticks[1].second.machine, 3);
    EXPECT_EQ(f.pattern(), written);
    EXPECT_EQ(f.editor.cursor().line(), 1);

    // W pressed while Q is held takes the track: Q's release leaves W sounding.
    f.gen.ticks.clear();
    f.key('Q');
    f.key('W');
    f.editor.keyUp('Q');
    f.editor.keyUp('W');
    EXPECT_EQ(notesOf(f.gen), (Ticks{{5, 60}, {5, 62}, {5, NOTE_OFF}}));

    // Shift+Q moves on to the next track, where W plays: each release stops its own.
    f.gen.ticks.clear();
    f.key('Q', true);
    f.key('W');
    f.editor.keyUp('Q');
    f.editor.keyUp('W');
    EXPECT_EQ(notesOf(f.gen), (Ticks{{5, 60}, {6, 62}, {5, NOTE_OFF}, {6, NOTE_OFF}}));

    // Play line (key 8) plays every note of the line; its release stops them all.
    f.gen.ticks.clear();
    f.at(9, 0) = test::note(40, 1, 3);
    f.at(9, 2) = test::note(41, 1, 3);
    f.at(9, 4) = test::note(NOTE_TWEAK, 1, 3);  // a tweak has nothing to stop
    f.place(9, 0);
    f.key('8');
    f.editor.keyUp('8');
    EXPECT_EQ(notesOf(f.gen), (Ticks{{0, 40}, {2, 41}, {4, NOTE_TWEAK}, {0, NOTE_OFF}, {2, NOTE_OFF}}));

    // Leaving the view releases every key still held.
    f.gen.ticks.clear();
    f.key('Q');
    f.editor.releaseHeldKeys();
    EXPECT_EQ(notesOf(f.gen), (Ticks{{0, 60}, {0, NOTE_OFF}}));

    // With the option off, notes ring until something else stops them.
    f.configuration.setOption(RELEASE_PREVIEWS, false);
    f.gen.ticks.clear();
    f.key('Q');
    f.editor.keyUp('Q');
    EXPECT_EQ(notesOf(f.gen), (Ticks{{0, 60}}));
}

TEST(PatternPreview, MidiEntryWritesVelocityAndItsNoteOffStopsThePreviewOrWritesOff) {
    PreviewFixture f;
    f.place(0, 2);
    f.editor.enterNote(64, false, 64, 100);
    EXPECT_EQ(f.at(0, 2), (PatternEntry{64, 0, 3, 0x0C, 200}));
    EXPECT_EQ(f.gen.ticks.back().second.command, 0x0C);
    f.editor.enterNote(65, false, 65, 127);
    EXPECT_EQ(f.at(1, 2).parameter, 255);
    const auto written = f.pattern();
    f.editor.enterNoteOff(64, false);  // 65 took the track since
    f.editor.enterNoteOff(65, false);
    EXPECT_EQ(notesOf(f.gen), (Ticks{{2, 64}, {2, 65}, {2, NOTE_OFF}}));
    EXPECT_EQ(f.pattern(), written);

    // With both options off: no velocity written, and a note-off is an "off" in the pattern.
    f.configuration.setOption(MIDI_VELOCITY_WRITTEN, false);
    f.configuration.setOption(RELEASE_PREVIEWS, false);
    f.editor.enterNote(66, false, 66, 100);
    EXPECT_EQ(f.at(2, 2), (PatternEntry{66, 0, 3, 0, 0}));
    f.editor.enterNoteOff(66, false);
    EXPECT_EQ(f.at(3, 2).note, NOTE_OFF);
    EXPECT_EQ(f.editor.cursor().line(), 4);
}

TEST(PatternEditMode, SpaceTogglesWritingAndWithoutItNoteKeysOnlyPlay) {
    PreviewFixture f;
    EXPECT_TRUE(f.editor.entry().editMode());
    f.at(4, 1) = test::note(30, 7, 3, 0x0C, 0x40);
    f.place(4, 1);
    f.key(VK_SPACE);
    EXPECT_FALSE(f.editor.entry().editMode());
    EXPECT_EQ(f.listener.editModeChanges, 1);
    const auto before = f.pattern();

    f.key('Q');
    // Played as typing it would: the cell's command, the current instrument (the test machine is a
    // Sampler to the preview).
    EXPECT_EQ(f.gen.ticks.back(), (std::pair<int32_t, PatternEntry>{1, {60, 0, 3, 0x0C, 0x40}}));
    f.editor.keyUp('Q');
    EXPECT_EQ(f.gen.ticks.back().second.note, NOTE_OFF);
    f.editor.enterNote(50, false, 50, 64);  // MIDI entry only plays too, with its velocity
    EXPECT_EQ(f.gen.ticks.back().second, (PatternEntry{50, 0, 3, 0x0C, 128}));
    const size_t played = f.gen.ticks.size();
    // Nothing typed writes: off, tweak, Delete, a digit, Insert, Ctrl+Delete.
    for (int32_t key : {int32_t('1'), VK_OEM_5, VK_DELETE, VK_INSERT}) f.key(key);
    f.ctrlKey(VK_DELETE);
    f.place(4, 1, 3);
    f.key('7');
    f.key(VK_DELETE);
    EXPECT_EQ(f.pattern(), before);
    EXPECT_EQ(f.gen.ticks.size(), played);
    EXPECT_EQ(f.editor.cursor().line(), 4);  // nor does the cursor move on

    f.key(VK_SPACE);
    f.place(4, 1);
    f.key('Q');
    EXPECT_EQ(f.at(4, 1).note, 60);
}

TEST(PatternSelection, ShiftWithAMovementKeyExtendsABlockFromWhereTheCursorWas) {
    struct Case {
        int32_t line, track, column;
        std::vector<int32_t> keys;  // each with Shift
        int32_t startLine, endLine, startTrack, endTrack;
    };
    const Case cases[] = {
        {2, 1, 0, {VK_DOWN, VK_DOWN}, 2, 4, 1, 1},
        {5, 3, 0, {VK_UP}, 4, 5, 3, 3},
        {0, 0, 0, {VK_NEXT}, 0, 16, 0, 0},
        {20, 0, 0, {VK_PRIOR, VK_DOWN}, 5, 20, 0, 0},
        {3, 2, 0, {VK_END, VK_END}, 3, 3, 2, 15},  // column 8, then the last track
        {3, 2, 8, {VK_RIGHT}, 3, 3, 2, 3},
        {3, 2, 0, {VK_LEFT, VK_DOWN}, 3, 4, 1, 2},
        {6, 4, 0, {VK_HOME, VK_HOME}, 0, 6, 0, 4},  // track 0, then line 0
    };
    for (const Case& c : cases) {
        PatternEditorFixture f;
        f.place(c.line, c.track, c.column);
        for (int32_t k : c.keys) f.key(k, true);
        const BlockSelection& b = f.editor.selection();
        EXPECT_TRUE(b.selected()) << c.line << "," << c.track;
        EXPECT_EQ((std::vector<int32_t>{b.startLine(), b.endLine(), b.startTrack(), b.endTrack()}),
                  (std::vector<int32_t>{c.startLine, c.endLine, c.startTrack, c.endTrack}))
            << c.line << "," << c.track;
    }

    // A move without Shift ends the extension: the next Shift move starts from the cursor anew.
    PatternEditorFixture f;
    f.place(2, 0);
    f.key(VK_DOWN, true);
    f.key(VK_DOWN);
    f.key(VK_DOWN, true);
    EXPECT_EQ(f.editor.selection().startLine(), 4);
    EXPECT_EQ(f.editor.selection().endLine(), 5);
    // Ctrl+B/Ctrl+E still mark the block, and a Shift move after them starts from the cursor.
    f.place(10, 0);
    f.ctrlKey('B');
    f.key(VK_DOWN, true);
    EXPECT_EQ(f.editor.selection().startLine(), 10);
    EXPECT_EQ(f.editor.selection().endLine(), 11);
    // Shift+Tab moves to the previous track and selects nothing more.
    f.key(VK_TAB, true);
    EXPECT_EQ(f.editor.selection().endTrack(), 0);
    EXPECT_TRUE(f.editor.commandEnabled(ID_BLOCK_COPY));
}

TEST(PatternScrolling, TheWheelMovesTheCursorByLinesOrTracksUpToThePatternsEdges) {
    PatternEditorFixture f;
    f.place(10, 3, 4);
    f.editor.scrollLines(3);
    EXPECT_EQ(f.editor.cursor().line(), 13);
    f.editor.scrollLines(-20);
    EXPECT_EQ(f.editor.cursor().line(), 0);  // no wrap, whatever the setting
    f.editor.scrollLines(200);
    EXPECT_EQ(f.editor.cursor().line(), f.editor.patternLength() - 1);
    f.editor.scrollTracks(2);
    EXPECT_EQ(f.song.cursorTrack, 5);
    EXPECT_EQ(f.editor.cursor().column(), 0);
    f.editor.scrollTracks(-9);
    EXPECT_EQ(f.song.cursorTrack, 0);
    f.editor.scrollTracks(99);
    EXPECT_EQ(f.song.cursorTrack, f.song.tracks - 1);
    EXPECT_EQ(f.listener.redraws.back(), RedrawKind::Edit);
}

} // namespace
} // namespace vantor
