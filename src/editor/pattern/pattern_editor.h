#pragma once
#include <cstdint>
#include <string>

#include "editor/pattern/block_selection.h"
#include "editor/pattern/note_entry.h"
#include "editor/pattern/pattern_clipboards.h"
#include "editor/pattern/pattern_context.h"
#include "editor/pattern/pattern_cursor.h"
#include "editor/pattern/pattern_editor_listener.h"
#include "editor/pattern/pattern_operations.h"
#include "editor/pattern/pattern_pointer.h"

namespace vantor {

class Configuration;
class Player;
class Song;
class UndoHistory;

// The editing model of the pattern editor, owned by the main window's view. It takes the keys,
// MIDI notes, pointer events and commands and hands them to its parts: the cursor, note and
// hexadecimal entry, the block selection, the clipboards, the pattern operations and the pointer
// gestures. Works on the Song in place; user-interface thread only. Operations that rewrite many
// cells or a pattern's length, and every preview sent to a machine, hold the song lock while they
// run.
class PatternEditor {
public:
    // Puts the cursor at line 0, column 0 of track 0 and selects generator bus 0.
    PatternEditor(Song& song, Player& player, Configuration& configuration);
    PatternEditor(const PatternEditor&) = delete;
    PatternEditor& operator=(const PatternEditor&) = delete;

    void setListener(PatternEditorListener* listener) { context_.setListener(listener); }
    // Where the edits are recorded for undo (none: they are not).
    void setHistory(UndoHistory* history) { context_.setHistory(history); }

    // Keys: a virtual-key code (editor/virtual_keys.h) with the Shift and Ctrl state of the moment,
    // and whether the press is the keyboard's auto-repeat (a held note key plays its note once).
    // Menu accelerators never come here; they arrive through runCommand.
    void keyDown(int32_t key, bool shift, bool ctrl, bool autoRepeat = false);
    // A key's release (never an auto-repeated one): the notes its press previewed get a note-off on
    // the same machine and track, unless a later key took that track. The pattern stays as it is.
    void keyUp(int32_t key) { entry_.keyUp(key); }
    // The releases of every key still held, when the keyboard leaves the view.
    void releaseHeldKeys() { entry_.releaseHeldKeys(); }
    // A note 0..119, or NOTE_OFF, at the cursor as if typed, for MIDI pattern entry: no octave is
    // added; nothing happens outside the pattern editor. `key` is the MIDI key, `velocity` 1..127
    // (0: none), written with the note as command 0x0C when the configuration says so.
    void enterNote(int32_t note, bool shift, int32_t key = -1, int32_t velocity = 0);
    // A MIDI note-off in pattern entry: stops the note that key previewed, or, with previews not
    // released, enters NOTE_OFF as enterNote does.
    void enterNoteOff(int32_t key, bool shift);

    // The mouse wheel: the cursor, and with it the view, moves by lines (negative: up) or by
    // tracks, stopping at the pattern's edges.
    void scrollLines(int32_t lines);
    void scrollTracks(int32_t tracks);

    // Pointer, in client pixels of the pattern editor.
    void pointerDown(int32_t x, int32_t y);
    void pointerMove(int32_t x, int32_t y, bool leftButton);
    void pointerUp(int32_t x, int32_t y);
    void rightPointerDown(int32_t x, int32_t y);

    // The pattern editor's commands by number (editor/pattern/pattern_commands.h). runCommand
    // returns false, doing nothing, for other numbers and for disabled commands.
    bool commandEnabled(int32_t id) const;
    bool runCommand(int32_t id);
    // A command's menu text; Undo and Redo name the step they would undo or redo.
    std::string commandText(int32_t id) const;

    // View switching (F3, F2). Showing the pattern editor while following the playing player moves
    // the edit position to the player's.
    void showPatternEditor();
    void showMachineView();
    bool inPatternView() const { return viewMode_ == PATTERN_VIEW; }

    // The current pattern (`playOrder[editPosition]`) and its line count (1..128).
    int32_t currentPattern() const { return context_.currentPattern(); }
    int32_t patternLength() const { return context_.patternLength(); }

    // The parts, each owning its state (the Song holds the rest: cursorTrack, octave, the
    // selectors, mutes).
    PatternCursor& cursor() { return cursor_; }
    const PatternCursor& cursor() const { return cursor_; }
    NoteEntry& entry() { return entry_; }
    const NoteEntry& entry() const { return entry_; }
    BlockSelection& selection() { return selection_; }
    const BlockSelection& selection() const { return selection_; }
    PatternClipboards& clipboards() { return clipboards_; }
    const PatternClipboards& clipboards() const { return clipboards_; }
    PatternOperations& operations() { return operations_; }

private:
    static constexpr int32_t MACHINE_VIEW = 0;
    static constexpr int32_t PATTERN_VIEW = 2;

    bool keyInBothViews(int32_t key, bool shift, bool ctrl);
    bool keyWithCtrl(int32_t key, bool shift);
    bool keyWithoutCtrl(int32_t key, bool shift);
    void markBlock(bool start);

    PatternContext context_;
    PatternCursor cursor_{context_};
    BlockSelection selection_;
    NoteEntry entry_{context_, cursor_};
    PatternClipboards clipboards_{context_, cursor_, selection_};
    PatternOperations operations_{context_, cursor_, selection_};
    PatternPointer pointer_{context_, cursor_, selection_};
    int32_t viewMode_ = MACHINE_VIEW;
};

} // namespace vantor
