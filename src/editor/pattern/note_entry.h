#pragma once
#include <cstdint>

#include "editor/pattern/held_previews.h"
#include "engine/song/pattern_entry.h"

namespace vantor {

class PatternContext;
class PatternCursor;
class UndoStep;

// What a key or a MIDI note enters in the cell under the cursor: notes in the note column (from
// the keyboard layout's table, or as played), hexadecimal digits in the other fields, the live
// chord while recording along with the player, and the previews on the selected generator, each
// stopped by the release of the key that played it.
class NoteEntry {
public:
    // MIDI keys are told from computer keys by this offset in the table of held previews.
    static constexpr int32_t MIDI_KEY_BASE = 0x10000;

    NoteEntry(PatternContext& context, PatternCursor& cursor) : context_(context), cursor_(cursor) {}
    NoteEntry(const NoteEntry&) = delete;
    NoteEntry& operator=(const NoteEntry&) = delete;

    // Writing: Space toggles it; off, note keys and MIDI notes only play their notes and nothing
    // typed changes the pattern.
    bool editMode() const { return editMode_; }
    void toggleEditMode();

    // A key in the note column, `value` being its noteKeyValue under the layout; false when the
    // key means nothing there.
    bool noteKey(int32_t key, int32_t value, bool shift);
    // A key in a hexadecimal column (while writing); false when it is no digit and not Delete.
    bool hexKey(int32_t key);
    // A MIDI note 0..119, or NOTE_OFF, as if typed, no octave added; `key` is the MIDI key,
    // `velocity` 1..127 (0: none), written with the note as command 0x0C when the configuration
    // says so.
    void enterNote(int32_t note, bool shift, int32_t key, int32_t velocity);

    // A key's release (`key` a virtual-key code, or MIDI_KEY_BASE plus a MIDI key): the notes its
    // press previewed get a note-off on the same machine and track, unless a later key took that
    // track. Only when previews are released by their keys.
    void keyUp(int32_t key);
    void releaseHeldKeys();

    // Keypad * and /: the octave 0..8 that note keys add.
    void changeOctave(int32_t delta);

    // Notes entered into the playing line since the player's last line (the live chord).
    int32_t chordCount() const { return chordCount_; }
    void resetChord() { chordCount_ = 0; }
    // The player moved to a new line: the cursor track goes back where the live chord started.
    void restoreChordTrack();

private:
    void recordCell(UndoStep& step, int32_t line, int32_t track);
    void writeNote(UndoStep& step, int32_t note, int32_t velocity);
    void previewOnly(int32_t note, int32_t velocity);
    void afterNoteEntry(bool shift, int32_t value);
    void applyLiveChordRule();
    void previewNote(const PatternEntry& cell, int32_t track);
    void tickCell(const PatternEntry& cell, int32_t track);
    void playCell();
    void playLine();
    void stopPreview(int32_t slot, int32_t track);

    PatternContext& context_;
    PatternCursor& cursor_;
    bool editMode_ = true;
    int32_t chordCount_ = 0;
    // The notes sounding while their keys are held, and the key being handled now (-1 none).
    HeldPreviews held_;
    int32_t handledKey_ = -1;
};

} // namespace vantor
