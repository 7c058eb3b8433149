// Every kind of song edit, undone and redone on a song with content, compared by its saved bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "editor/main_window/selectors.h"
#include "editor/main_window/tempo_control.h"
#include "song_commands_fixture.h"
#include "undo_fixture.h"
#include "undo_round_trip.h"

namespace vantor::test {
namespace {

// One row of the table below. `setup` brings the song and cursor into place before anything is
// measured, and `act` is the edit that has to come out as one step named `step`.
struct EditCase {
    const char* step;  // the name Undo shows
    std::function<void(UndoFixture&)> setup;
    std::function<void(UndoFixture&)> act;
};

void nothing(UndoFixture&) {}
// Returns a callable to be run later on the case's own fixture. The check on runCommand's result
// makes a refused command fail here, not later as a missing step.
auto command(int32_t id) {
    return [id](UndoFixture& f) { EXPECT_TRUE(f.editor.runCommand(id)); };
}
// Captures by value, because the callable lives in the table long after these parameters are gone.
auto block(int32_t startLine, int32_t startTrack, int32_t endLine, int32_t endTrack) {
    return [=](UndoFixture& f) { f.select(startLine, startTrack, endLine, endTrack); };
}
auto copiedBlockAt(int32_t line, int32_t track) {
    return [=](UndoFixture& f) {
        f.select(0, 0, 7, 3);
        f.editor.runCommand(ID_BLOCK_COPY);
        f.place(line, track);
    };
}
auto button(int32_t control) {
    return [control](UndoFixture& f) { f.sequencer.pressButton(control); };
}

// Several rows share a step name because different keys, columns or buttons lead to the same kind
// of edit. A new kind of edit belongs here with the exact name that Undo shows, since that name is
// compared too.
const EditCase EDITS[] = {
    {"Typing", [](UndoFixture& f) { f.place(5, 3, 0); }, [](UndoFixture& f) { f.key('Q'); }},
    {"Typing", [](UndoFixture& f) { f.place(5, 3, 0); }, [](UndoFixture& f) { f.key('1'); }},  // note-off
    {"Typing", [](UndoFixture& f) { f.place(5, 3, 0); }, [](UndoFixture& f) { f.editor.enterNote(50, false); }},
    {"Clear",
     [](UndoFixture& f) {
         // The note is stored directly in the cell, not typed, so that setup itself records no
         // step and the deletion has something to remove.
         f.at(6, 2) = note(40);
         f.place(6, 2, 0);
     },
     [](UndoFixture& f) { f.key(VK_DELETE); }},
    // Two digits typed into one cell are one step.
    {"Typing",
     [](UndoFixture& f) {
         f.editor.cursor().setEditStep(0);
         f.place(7, 1, 7);
     },
     [](UndoFixture& f) {
         f.key('3');
         f.key('C');
     }},
    {"Clear",
     [](UndoFixture& f) {
         // The same cell as in the earlier Clear case, but with the cursor in column 1 instead of
         // column 0.
         f.at(6, 2) = note(40);
         f.place(6, 2, 1);
     },
     [](UndoFixture& f) { f.key(VK_DELETE); }},
    {"Cut", block(2, 1, 9, 4), command(ID_BLOCK_CUT)},
    {"Paste", copiedBlockAt(30, 5), command(ID_BLOCK_PASTE)},
    {"Mix Paste", copiedBlockAt(30, 5), command(ID_BLOCK_MIX_PASTE)},
    {"Transpose", block(0, 0, 63, 15), command(ID_BLOCK_TRANSPOSE_UP_12)},
    {"Transpose", block(0, 0, 63, 15), command(ID_BLOCK_TRANSPOSE_DOWN)},
    {"Change Generator",
     [](UndoFixture& f) {
         // The bus is chosen on the song before the command runs, so the choice is not part of the
         // measured edit.
         f.song.selectedGeneratorBus = 3;
         f.select(0, 0, 20, 8);
     },
     command(ID_BLOCK_CHANGE_GENERATOR)},
    {"Change Instrument",
     [](UndoFixture& f) {
         f.song.currentInstrument = 7;
         f.select(0, 0, 20, 8);
     },
     command(ID_BLOCK_CHANGE_INSTRUMENT)},
    {"Interpolate Effect",
     [](UndoFixture& f) {
         f.at(0, 0) = note(40, 1, 0, 0x10, 0);
         f.at(8, 0) = note(40, 1, 0, 0x20, 0);
         f.select(0, 0, 8, 0);
     },
     command(ID_BLOCK_INTERPOLATE)},
    {"Double", block(4, 0, 20, 5), [](UndoFixture& f) { f.ctrlKey('D'); }},
    {"Double", nothing, [](UndoFixture& f) { f.ctrlKey('D'); }},
    {"Halve", block(4, 0, 20, 5), [](UndoFixture& f) { f.ctrlKey('H'); }},
    {"Halve", nothing, [](UndoFixture& f) { f.ctrlKey('H'); }},
    {"Insert Line", [](UndoFixture& f) { f.place(3, 2); }, [](UndoFixture& f) { f.key(VK_INSERT); }},
    {"Delete Line", [](UndoFixture& f) { f.place(3, 2); }, [](UndoFixture& f) { f.ctrlKey(VK_DELETE); }},
    {"Transpose Pattern", [](UndoFixture& f) { f.place(10, 0); }, [](UndoFixture& f) { f.ctrlKey(VK_F2, true); }},
    {"Cut Pattern", nothing, [](UndoFixture& f) { f.ctrlKey(VK_F3); }},
    {"Paste Pattern",
     [](UndoFixture& f) {
         // The play order is 0, 1, 2, 3, 1, so position 2 shows pattern 2. Copying there and going
         // back to position 0 makes the paste land in a different pattern from its source;
         // otherwise it would change nothing and leave no step.
         f.song.editPosition = 2;
         f.song.patternLines[2] = 32;
         f.ctrlKey(VK_F4);
         f.song.editPosition = 0;
     },
     [](UndoFixture& f) { f.ctrlKey(VK_F5); }},
    {"Pattern Properties", nothing,
     [](UndoFixture& f) {
         // Name, length and the adapt flag are changed in one form, and accepting it must give one
         // step, not one for each field. The length is passed as text, as it would be typed.
         PatternPropertiesForm form = f.editor.operations().patternProperties();
         form.name = "Verse";
         form.lines = "24";
         form.adapt = true;
         f.editor.operations().acceptPatternProperties(form);
     }},
    {"Next Pattern", nothing, button(1172)},
    {"Previous Pattern", [](UndoFixture& f) { f.song.editPosition = 1; }, button(1173)},
    {"Insert Position", [](UndoFixture& f) { f.song.editPosition = 1; }, button(1174)},
    {"Delete Position", [](UndoFixture& f) { f.song.editPosition = 1; }, button(1175)},
    {"Clear Sequence", nothing, button(1176)},
    {"Spread Sequence", [](UndoFixture& f) { f.song.editPosition = 5; }, button(1177)},
    {"Sequence Length", [](UndoFixture& f) { f.song.editPosition = 9; }, button(1187)},
    {"Sequence Length", nothing, button(1185)},
    {"Sequence Length", nothing, button(1186)},
    {"Set Pattern", nothing, [](UndoFixture& f) { f.sequencer.doubleClicked(9); }},
    {"Next Pattern", nothing, [](UndoFixture& f) { f.key(VK_ADD); }},
    {"Tempo", nothing, [](UndoFixture& f) { changeTempo(f.song, 10, &f.history); }},
    {"Ticks per Beat", nothing, [](UndoFixture& f) { changeTicksPerBeat(f.song, 2, &f.history); }},
    {"Tracks", nothing, [](UndoFixture& f) { chooseTracks(f.song, 20, &f.history); }},
};

TEST(UndoEdits, EveryEditIsOneStepThatUndoAndRedoRestoreByteForByte) {
    for (const EditCase& c : EDITS) {
        // The index comes from the row's address within the table. It is needed besides the name
        // because names such as "Typing" occur more than once.
        SCOPED_TRACE(testing::Message() << "case " << (&c - EDITS) << " " << c.step);
        // Each case gets a fresh song and history, so an edit cannot depend on the one before it.
        UndoFixture f;
        c.setup(f);
        // State and edit are passed as callables, so the helper can take the saved bytes again at
        // different moments around the edit.
        checkOneStep(f.history, c.step, [&f] { return f.saved(); }, [&] { c.act(f); });
    }
}

TEST(UndoEdits, CursorMovesAndCopiesAreNoSteps) {
    UndoFixture f;
    f.select(0, 0, 5, 5);
    f.editor.runCommand(ID_BLOCK_COPY);
    f.ctrlKey(VK_F4);  // copy pattern
    f.key(VK_DOWN);
    f.key(VK_TAB);
    f.sequencer.pressButton(1181);  // the edit position
    f.place(0, 0, 0);
    // With the cursor in column 0 this digit enters nothing, unlike '1' in the table above, which
    // types a note-off.
    f.key('4');  // plays the cell
    EXPECT_FALSE(f.history.canUndo());
    // Checked besides canUndo because a change can mark the song as modified without leaving a
    // step.
    EXPECT_FALSE(f.history.modified());
}

TEST(UndoEdits, UndoingAPatternsLengthKeepsTheCursorInsideIt) {
    UndoFixture f;
    // Set directly and so not recorded: the form's change from 16 to 64 lines is the first step,
    // and undoing it returns to 16.
    f.song.patternLines[0] = 16;
    PatternPropertiesForm form = f.editor.operations().patternProperties();
    form.lines = "64";
    f.editor.operations().acceptPatternProperties(form);
    f.place(60, 0, 0);
    f.history.undo();
    EXPECT_EQ(f.song.patternLines[0], 16);
    f.key('Q');
    EXPECT_EQ(f.at(15, 0).note, 12 + 12 * 4) << "the note lands on the last line there is";
}

} // namespace
} // namespace vantor::test

namespace vantor::test {
namespace {

TEST(UndoSongCommands, PropertiesAreOneStepSaveKeepsTheHistoryNewAndOpenClearIt) {
    TempDir dir;
    CommandsFixture f;
    UndoHistory& history = f.history;
    // Copied into strings, because the song's own arrays are overwritten below.
    const std::string title = f.song->title, author = f.song->author;
    // Takes the place of the dialog. The title is written twice, as when typing, and the whole
    // visit must still be one step.
    f.window.editProperties = [&f] {
        std::strcpy(f.song->title, "T");
        std::strcpy(f.song->title, "Tune");
        std::strcpy(f.song->author, "Me");
    };
    f.commands->songProperties();
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(history.undoText(), "Undo Song Properties");
    history.undo();
    EXPECT_EQ(f.song->title, title);
    EXPECT_EQ(f.song->author, author);
    history.redo();
    EXPECT_STREQ(f.song->title, "Tune");

    f.window.answers.push_back(FileChoice{dir.file("tune"), 0});
    f.commands->saveAs();
    // Saving moves the saved mark to the present position but keeps the steps. Undoing past that
    // position therefore makes the song modified, and redoing clears the mark again.
    EXPECT_FALSE(history.modified());
    EXPECT_TRUE(history.canUndo());
    history.undo();
    EXPECT_TRUE(history.modified());
    history.redo();
    EXPECT_FALSE(history.modified());

    // The callback from above is still set and writes to the song again, but it ends on the values
    // already there. The state before and after is equal, which is why the count stays at 1.
    f.commands->songProperties();  // nothing typed: no step
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_FALSE(f.commands->openSong(dir.file("missing.vnt")));
    EXPECT_TRUE(history.canUndo()) << "a failed open keeps the song and its history";
    // The file was saved under the name "tune", so this also shows that saving added the
    // extension.
    EXPECT_TRUE(f.commands->openSong(dir.file("tune.vnt")));
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.modified());

    // An unsaved change is made first, so that newSong has to clear both a step and the modified
    // mark.
    f.window.editProperties = [&f] { std::strcpy(f.song->comments, "later"); };
    f.commands->songProperties();
    EXPECT_TRUE(history.modified());
    f.commands->newSong();  // answered Yes
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.modified());
}

} // namespace
} // namespace vantor::test
