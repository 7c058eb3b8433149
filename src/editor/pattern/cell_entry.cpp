// What a key does in the column under the cursor: notes from the layout's table, hexadecimal digits
// in the other fields, the live chord while recording along with the player, and the previews.
#include <algorithm>
#include <mutex>

#include "config/configuration.h"
#include "editor/pattern/note_keys.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/undo/undo_step.h"
#include "editor/virtual_keys.h"
#include "engine/song/machine.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"

namespace vantor {

// Records a one-cell rectangle into the step. Callers do this before their stores, while the cell
// still has its old contents.
void PatternEditor::recordCell(UndoStep& step, int32_t line, int32_t track) {
    step.record<CellsChange>(song_, currentPattern(), CellRect{line, line, track, track}, nullptr);
}

// Returns false only for a key without a value in the layout's table, with nothing changed. The
// two play keys pass the editMode test and move the cursor through afterNoteEntry in either mode.
bool PatternEditor::noteColumnKey(int32_t key, bool shift) {
    const int32_t value = noteKeyValue(key, configuration_.keyboardMode, shift);
    if (value == KEY_VALUE_NONE) return false;
    const bool plays = value == KEY_VALUE_PLAY_CELL || value == KEY_VALUE_PLAY_LINE;
    if (!editMode && !plays) {
        // Not writing: a note key only plays its note; the other keys change nothing.
        if (value >= 0 && value < NOTE_OFF) previewOnly(std::min(value + 12 * song_.octave, int32_t(NOTE_MAX)), 0);
        return true;
    }
    UndoStep step(history_, value == KEY_VALUE_CLEAR ? "Clear" : "Typing");
    if (value == KEY_VALUE_CLEAR) {
        recordCell(step, cursorLineIndex(), cursorTrackIndex());
        storeRelaxed(cell(cursorLineIndex(), cursorTrackIndex()), PatternEntry{});
    } else if (value == NOTE_OFF || value == NOTE_TWEAK || value == NOTE_TWEAK_EFFECT) {
        recordCell(step, cursorLineIndex(), cursorTrackIndex());
        PatternEntry& e = cell(cursorLineIndex(), cursorTrackIndex());
        storeRelaxed(e.note, value);
        storeRelaxed(e.instrument, NO_INSTRUMENT);
        storeRelaxed(e.machine, song_.selectedGeneratorBus);
    } else if (value == KEY_VALUE_PLAY_CELL) {
        playCell();
    } else if (value == KEY_VALUE_PLAY_LINE) {
        playLine();
    } else {
        // The table value is relative to the octave: 4 in octave 5 gives 64, and anything above
        // NOTE_MAX is held there.
        writeNote(step, std::min(value + 12 * song_.octave, int32_t(NOTE_MAX)), 0);
    }
    afterNoteEntry(shift, value);
    redraw(RedrawKind::Edit);
    return true;
}

// handledKey_ is set for the length of the call, so that a preview is filed under this key, and
// each exit after that puts it back to -1. MIDI_KEY_BASE + key is the same sum enterNoteOff passes
// to keyUp, which is how the release finds the preview.
void PatternEditor::enterNote(int32_t note, bool shift, int32_t key, int32_t velocity) {
    if (!inPatternView()) return;
    handledKey_ = key < 0 ? -1 : MIDI_KEY_BASE + key;
    if (!editMode) {
        if (note >= 0 && note <= NOTE_MAX) previewOnly(note, velocity);
        handledKey_ = -1;
        return;
    }
    UndoStep step(history_, "Typing");
    if (note == NOTE_OFF) {
        recordCell(step, cursorLineIndex(), cursorTrackIndex());
        PatternEntry& e = cell(cursorLineIndex(), cursorTrackIndex());
        storeRelaxed(e.note, NOTE_OFF);
        storeRelaxed(e.instrument, song_.currentInstrument);
        storeRelaxed(e.machine, song_.selectedGeneratorBus);
    } else if (note >= 0 && note <= NOTE_MAX) {
        writeNote(step, note, configuration_.option(MIDI_VELOCITY_WRITTEN) ? velocity : 0);
    } else {
        handledKey_ = -1;
        return;
    }
    handledKey_ = -1;
    // Shift moves on by a track instead of by editStep. Without it, live recording leaves the
    // cursor alone, since writeNote takes its line from playingLine.
    if (shift) {
        nextTrack();
    } else if (!livePlaying()) {
        advance(editStep, wrapAround());
    }
    redraw(RedrawKind::Edit);
}

void PatternEditor::enterNoteOff(int32_t key, bool shift) {
    // With RELEASE_PREVIEWS on, a release only ends what its key previewed and writes nothing;
    // with it off, the release is entered as a note off.
    if (configuration_.option(RELEASE_PREVIEWS))
        keyUp(MIDI_KEY_BASE + key);
    else
        enterNote(NOTE_OFF, shift);
}

// A note 0..119 into the cursor's cell (or, while recording along with the player, into the
// playing line), then its preview on the selected generator. A velocity 1..127 is written as
// command 0x0C.
void PatternEditor::writeNote(UndoStep& step, int32_t note, int32_t velocity) {
    int32_t line = cursorLineIndex();
    if (livePlaying()) {
        // Must run before the track is read below, since it moves cursorTrack for the second and
        // later notes of a chord.
        applyLiveChordRule();
        line = playingLine();
    }
    const int32_t track = cursorTrackIndex();
    recordCell(step, line, track);
    PatternEntry& e = cell(line, track);
    storeRelaxed(e.note, note);
    storeRelaxed(e.instrument, song_.currentInstrument);
    storeRelaxed(e.machine, song_.selectedGeneratorBus);
    if (velocity > 0) {
        storeRelaxed(e.command, MidiInput::VELOCITY_COMMAND);
        storeRelaxed(e.parameter, MidiInput::velocityParameter(static_cast<uint8_t>(std::min(velocity, 127))));
    }
    previewNote(e, track);
}

// With writing off: the note plays as typed on the cursor's cell would, and nothing is written.
void PatternEditor::previewOnly(int32_t note, int32_t velocity) {
    // A copy, so the cell's own command and parameter go into the preview while the pattern stays
    // as it was.
    PatternEntry preview = cell(cursorLineIndex(), cursorTrackIndex());
    preview.note = static_cast<uint8_t>(note);
    preview.machine = static_cast<uint8_t>(std::clamp<int32_t>(song_.selectedGeneratorBus, 0, MAX_BUSES - 1));
    if (velocity > 0 && configuration_.option(MIDI_VELOCITY)) {
        preview.command = MidiInput::VELOCITY_COMMAND;
        preview.parameter = MidiInput::velocityParameter(static_cast<uint8_t>(std::min(velocity, 127)));
    }
    previewNote(preview, cursorTrackIndex());
}

void PatternEditor::afterNoteEntry(bool shift, int32_t value) {
    if (shift && value != NOTE_TWEAK_EFFECT) {
        nextTrack();
    } else if (!livePlaying()) {
        advance(editStep, wrapAround());
    }
}

void PatternEditor::applyLiveChordRule() {
    // The first note stays on the cursor's track and each later one goes a track right, back to 0
    // past the last. From track 6 of 8, three notes land on 6, 7 and 0, leaving chordCount at 3.
    if (chordCount > 0 && ++song_.cursorTrack >= tracks()) song_.cursorTrack = 0;
    ++chordCount;
}

// For a chord of no more notes than tracks, takes the cursor back to where it began. In the
// example of tracks 6, 7 and 0, cursorTrack 0 is below 3 - 1, so chordCount becomes 3 - 0 - 1 = 2
// and the cursor 7; subtracting 2 - 1 then gives 6.
void PatternEditor::restoreChordTrack() {
    if (song_.cursorTrack < chordCount - 1) {
        // The chord wrapped past the last track.
        chordCount = chordCount - song_.cursorTrack - 1;
        song_.cursorTrack = tracks() - 1;
    }
    if (chordCount > 1) song_.cursorTrack -= chordCount - 1;
    chordCount = 0;
}

// Plays through the generator on the selected bus, whatever the cell's machine field says, and
// fills in the instrument only for a sampler. A bus out of range or an empty slot ends it
// silently.
void PatternEditor::previewNote(const PatternEntry& written, int32_t track) {
    const int32_t bus = song_.selectedGeneratorBus;
    if (bus < 0 || bus >= MAX_BUSES) return;
    const int32_t slot = song_.generatorBus[bus];
    Machine* machine = song_.machine(slot);
    if (!machine) return;
    PatternEntry preview = written;
    preview.instrument =
        machine->type == MACHINE_SAMPLER ? static_cast<uint8_t>(song_.currentInstrument) : NO_INSTRUMENT;
    {
        std::lock_guard guard(song_.songLock);
        machine->Tick(track, preview);
    }
    // The slot is kept rather than the bus, so the release reaches the same slot even if the
    // selection has changed meanwhile.
    if (handledKey_ >= 0) held_.add(handledKey_, slot, track);
}

// Sends a copy of a cell to the generator its machine column names.
void PatternEditor::tickCell(const PatternEntry& source, int32_t track) {
    if (source.machine >= MAX_BUSES) return;
    Machine* machine = song_.machine(song_.generatorBus[source.machine]);
    if (!machine) return;
    PatternEntry copy = source;
    {
        std::lock_guard guard(song_.songLock);
        machine->Tick(track, copy);
    }
    // Offs and tweaks leave nothing to stop, so only notes are filed under the key.
    if (handledKey_ >= 0 && source.note <= NOTE_MAX) held_.add(handledKey_, song_.generatorBus[source.machine], track);
}

void PatternEditor::playCell() { tickCell(cell(cursorLineIndex(), cursorTrackIndex()), cursorTrackIndex()); }

// The tracks' notes are all filed under the same handledKey_, so one release can stop the whole
// line.
void PatternEditor::playLine() {
    for (int32_t t = 0; t < tracks(); ++t)
        if (!song_.trackMuted[t]) tickCell(cell(cursorLineIndex(), t), t);
}

bool PatternEditor::hexColumnKey(int32_t key) {
    const int32_t line = cursorLineIndex();
    const int32_t track = cursorTrackIndex();
    PatternEntry& e = cell(line, track);
    // Columns 1 to 8 pair up by integer division: 1 and 2 give field 0, 7 and 8 give field 3.
    const int32_t field = (cursorColumn - 1) / 2;  // instrument, machine, command, parameter
    uint8_t* const fields[4] = {&e.instrument, &e.machine, &e.command, &e.parameter};
    uint8_t& value = *fields[std::clamp(field, 0, 3)];
    const bool emptyIs255 = field < 2;
    if (key != VK_DELETE && hexKeyDigit(key) < 0) return false;
    // Digits typed one after another into one cell are one step.
    const uint64_t where = static_cast<uint64_t>(currentPattern()) << 16 | static_cast<uint64_t>(line) << 8 |
                          static_cast<uint64_t>(track);
    UndoStep step(history_, key == VK_DELETE ? "Clear" : "Typing",
                  key == VK_DELETE ? 0 : undoMergeKey(UNDO_RUN_TYPING, where));
    recordCell(step, line, track);
    // The audio thread may be reading this cell: one relaxed store of the field.
    if (key == VK_DELETE) {
        storeRelaxed(value, emptyIs255 ? 255 : 0);
    } else {
        const int32_t digit = hexKeyDigit(key);
        // An empty 255 counts as 0, or the untouched digit would stay F: 1 typed in column 1 gives
        // 0x10, not 0x1F.
        const int32_t old = emptyIs255 && value == 255 ? 0 : value;
        // Odd columns hold the high digit: with 0x3A in the field, 7 gives 0x7A in column 5 and
        // 0x37 in column 6.
        const bool high = cursorColumn % 2 == 1;
        storeRelaxed(value, high ? (digit << 4 | (old & 0x0F)) : ((old & 0xF0) | digit));
    }
    advance(editStep, wrapAround());
    redraw(RedrawKind::Edit);
    return true;
}

} // namespace vantor
