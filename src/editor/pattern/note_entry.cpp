/*
 * Turns key presses and MIDI notes into pattern cells and previews notes on a generator. noteKey
 * and enterNote keep the key in handledKey_ for the length of the call; previewNote and tickCell
 * file what they start under it in held_, and keyUp later has held_ call stopPreview for that key.
 * In writing mode a cell is edited in a fixed order: open an UndoStep, call recordCell, then store
 * the fields with storeRelaxed. While recording along with the player, chordCount_ spreads
 * successive notes over neighbouring tracks until restoreChordTrack moves the cursor back.
 */
#include "editor/pattern/note_entry.h"

#include <algorithm>
#include <mutex>

#include "config/configuration.h"
#include "editor/pattern/note_keys.h"
#include "editor/pattern/pattern_context.h"
#include "editor/pattern/pattern_cursor.h"
#include "editor/undo/undo_step.h"
#include "editor/virtual_keys.h"
#include "engine/song/machine.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"

namespace vantor {

void NoteEntry::toggleEditMode() {
    editMode_ = !editMode_;
    context_.listener().editModeChanged();
    context_.redraw(RedrawKind::Edit);
}

// Callers record first and store afterwards, so that the step can keep the cell's former content.
// The last argument is null because a single cell is edited without songLock;
// PatternContext::rewritePattern passes the lock there for whole-pattern edits.
void NoteEntry::recordCell(UndoStep& step, int32_t line, int32_t track) {
    step.record<CellsChange>(context_.song(), context_.currentPattern(), CellRect{line, line, track, track}, nullptr);
}

// Any value but KEY_VALUE_NONE returns true, even when writing is off and a key such as Delete has
// no effect. The two play keys take the writing branch in both modes: they change no cell but
// still go through afterNoteEntry.
bool NoteEntry::noteKey(int32_t key, int32_t value, bool shift) {
    if (value == KEY_VALUE_NONE) return false;
    Song& song = context_.song();
    const bool plays = value == KEY_VALUE_PLAY_CELL || value == KEY_VALUE_PLAY_LINE;
    // What this key previews is stopped by its release.
    handledKey_ = key;
    if (!editMode_ && !plays) {
        // Not writing: a note key only plays its note; the other keys change nothing.
        if (value >= 0 && value < NOTE_OFF) previewOnly(std::min(value + 12 * song.octave, int32_t(NOTE_MAX)), 0);
        handledKey_ = -1;
        return true;
    }
    {
        UndoStep step(context_.history(), value == KEY_VALUE_CLEAR ? "Clear" : "Typing");
        const int32_t line = cursor_.lineIndex();
        const int32_t track = cursor_.trackIndex();
        if (value == KEY_VALUE_CLEAR) {
            recordCell(step, line, track);
            storeRelaxed(context_.cell(line, track), PatternEntry{});
        } else if (value == NOTE_OFF || value == NOTE_TWEAK || value == NOTE_TWEAK_EFFECT) {
            recordCell(step, line, track);
            PatternEntry& e = context_.cell(line, track);
            storeRelaxed(e.note, value);
            storeRelaxed(e.instrument, NO_INSTRUMENT);
            storeRelaxed(e.machine, song.selectedGeneratorBus);
        } else if (value == KEY_VALUE_PLAY_CELL) {
            playCell();
        } else if (value == KEY_VALUE_PLAY_LINE) {
            playLine();
        } else {
            // The sum can leave the note range: value 28 at octave 8 gives 28 + 96 = 124, which is
            // cut to NOTE_MAX.
            writeNote(step, std::min(value + 12 * song.octave, int32_t(NOTE_MAX)), 0);
        }
        afterNoteEntry(shift, value);
        context_.redraw(RedrawKind::Edit);
    }
    handledKey_ = -1;
    return true;
}

void NoteEntry::enterNote(int32_t note, bool shift, int32_t key, int32_t velocity) {
    // MIDI key 65 becomes 0x10041, so it cannot be confused with virtual-key code 65, the letter
    // A. A negative key means none: its preview is not entered in held_, so no key release stops
    // it.
    handledKey_ = key < 0 ? -1 : MIDI_KEY_BASE + key;
    if (!editMode_) {
        if (note >= 0 && note <= NOTE_MAX) previewOnly(note, velocity);
        handledKey_ = -1;
        return;
    }
    Song& song = context_.song();
    UndoStep step(context_.history(), "Typing");
    if (note == NOTE_OFF) {
        recordCell(step, cursor_.lineIndex(), cursor_.trackIndex());
        PatternEntry& e = context_.cell(cursor_.lineIndex(), cursor_.trackIndex());
        storeRelaxed(e.note, NOTE_OFF);
        storeRelaxed(e.instrument, song.currentInstrument);
        storeRelaxed(e.machine, song.selectedGeneratorBus);
    } else if (note >= 0 && note <= NOTE_MAX) {
        // With velocity 0, writeNote leaves the cell's command and parameter as they were.
        writeNote(step, note, context_.configuration().option(MIDI_VELOCITY_WRITTEN) ? velocity : 0);
    } else {
        handledKey_ = -1;
        return;
    }
    handledKey_ = -1;
    if (shift) {
        cursor_.nextTrack();
    } else if (!cursor_.livePlaying()) {
        cursor_.advance(cursor_.editStep(), context_.wrapAround());
    }
    context_.redraw(RedrawKind::Edit);
}

// A note 0..119 into the cursor's cell (or, while recording along with the player, into the
// playing line), then its preview on the selected generator. A velocity 1..127 is written as
// command 0x0C.
void NoteEntry::writeNote(UndoStep& step, int32_t note, int32_t velocity) {
    Song& song = context_.song();
    int32_t line = cursor_.lineIndex();
    if (cursor_.livePlaying()) {
        // This may move the song's cursorTrack, so it has to run before the track is read below;
        // otherwise each chord note would overwrite the one before it.
        applyLiveChordRule();
        line = cursor_.playingLine();
    }
    const int32_t track = cursor_.trackIndex();
    recordCell(step, line, track);
    PatternEntry& e = context_.cell(line, track);
    storeRelaxed(e.note, note);
    storeRelaxed(e.instrument, song.currentInstrument);
    storeRelaxed(e.machine, song.selectedGeneratorBus);
    if (velocity > 0) {
        storeRelaxed(e.command, MidiInput::VELOCITY_COMMAND);
        storeRelaxed(e.parameter, MidiInput::velocityParameter(static_cast<uint8_t>(std::min(velocity, 127))));
    }
    // The cell itself is previewed, so a command already standing beside the note is sent with it.
    previewNote(e, track);
}

// With writing off: the note plays as typed on the cursor's cell would, and nothing is written.
void NoteEntry::previewOnly(int32_t note, int32_t velocity) {
    // Starting from a copy of the cursor's cell keeps its command and parameter in the preview,
    // unless a velocity replaces them.
    PatternEntry preview = context_.cell(cursor_.lineIndex(), cursor_.trackIndex());
    preview.note = static_cast<uint8_t>(note);
    // The clamp only makes the bus fit the byte field. A bus of -1 becomes 0 here, but previewNote
    // tests the song's own value and then plays nothing.
    preview.machine =
        static_cast<uint8_t>(std::clamp<int32_t>(context_.song().selectedGeneratorBus, 0, MAX_BUSES - 1));
    if (velocity > 0 && context_.configuration().option(MIDI_VELOCITY)) {
        preview.command = MidiInput::VELOCITY_COMMAND;
        preview.parameter = MidiInput::velocityParameter(static_cast<uint8_t>(std::min(velocity, 127)));
    }
    previewNote(preview, cursor_.trackIndex());
}

void NoteEntry::afterNoteEntry(bool shift, int32_t value) {
    // Shift normally sends the cursor to the next track, but for NOTE_TWEAK_EFFECT it was already
    // used up in choosing that value over NOTE_TWEAK.
    if (shift && value != NOTE_TWEAK_EFFECT) {
        cursor_.nextTrack();
    } else if (!cursor_.livePlaying()) {
        cursor_.advance(cursor_.editStep(), context_.wrapAround());
    }
}

// The first note of a chord stays on the cursor's track; each later one moves a track to the
// right, going from the last track back to 0.
void NoteEntry::applyLiveChordRule() {
    int32_t& track = context_.song().cursorTrack;
    if (chordCount_ > 0 && ++track >= context_.tracks()) track = 0;
    ++chordCount_;
}

// Undoes the chordCount_ - 1 moves of applyLiveChordRule. With 8 tracks and a chord of 4 begun on
// track 6, the notes took 6, 7, 0 and 1; track 1 is below 3, so the count becomes 4 - 1 - 1 = 2,
// the track 7, and one step left gives 6.
void NoteEntry::restoreChordTrack() {
    int32_t& track = context_.song().cursorTrack;
    if (track < chordCount_ - 1) {
        // The chord wrapped past the last track.
        chordCount_ = chordCount_ - track - 1;
        track = context_.tracks() - 1;
    }
    if (chordCount_ > 1) track -= chordCount_ - 1;
    chordCount_ = 0;
}

void NoteEntry::previewNote(const PatternEntry& written, int32_t track) {
    Song& song = context_.song();
    const int32_t bus = song.selectedGeneratorBus;
    if (bus < 0 || bus >= MAX_BUSES) return;
    const int32_t slot = song.generatorBus[bus];
    Machine* machine = song.machine(slot);
    if (!machine) return;
    PatternEntry preview = written;
    // Only a sampler is given the current instrument. The change is made in the copy, so the
    // written cell keeps its own instrument.
    preview.instrument =
        machine->type == MACHINE_SAMPLER ? static_cast<uint8_t>(song.currentInstrument) : NO_INSTRUMENT;
    {
        std::lock_guard guard(song.songLock);
        machine->Tick(track, preview);
    }
    // The slot is stored, not the bus, so the release reaches this machine even if another
    // generator is selected by then.
    if (handledKey_ >= 0) held_.add(handledKey_, slot, track);
}

// Sends a copy of a cell to the generator its machine column names.
void NoteEntry::tickCell(const PatternEntry& source, int32_t track) {
    Song& song = context_.song();
    if (source.machine >= MAX_BUSES) return;
    Machine* machine = song.machine(song.generatorBus[source.machine]);
    if (!machine) return;
    PatternEntry copy = source;
    {
        std::lock_guard guard(song.songLock);
        machine->Tick(track, copy);
    }
    // A note-off or tweak starts nothing that a release would have to stop, so only real notes are
    // held.
    if (handledKey_ >= 0 && source.note <= NOTE_MAX) held_.add(handledKey_, song.generatorBus[source.machine], track);
}

void NoteEntry::playCell() {
    tickCell(context_.cell(cursor_.lineIndex(), cursor_.trackIndex()), cursor_.trackIndex());
}

// One key press can start notes on several tracks; all are held under that key and end together on
// its release.
void NoteEntry::playLine() {
    for (int32_t t = 0; t < context_.tracks(); ++t)
        if (!context_.song().trackMuted[t]) tickCell(context_.cell(cursor_.lineIndex(), t), t);
}

bool NoteEntry::hexKey(int32_t key) {
    const int32_t line = cursor_.lineIndex();
    const int32_t track = cursor_.trackIndex();
    PatternEntry& e = context_.cell(line, track);
    const int32_t column = cursor_.column();
    // Columns come in pairs, high digit first: 1 and 2 are the instrument, 7 and 8 the parameter.
    // Column 6 gives (6 - 1) / 2 = 2, the command, and being even its low digit.
    const int32_t field = (column - 1) / 2;  // instrument, machine, command, parameter
    uint8_t* const fields[4] = {&e.instrument, &e.machine, &e.command, &e.parameter};
    uint8_t& value = *fields[std::clamp(field, 0, 3)];
    const bool emptyIs255 = field < 2;
    // Leaving before the step is opened keeps keys without meaning here out of the undo history.
    if (key != VK_DELETE && hexKeyDigit(key) < 0) return false;
    // Digits typed one after another into one cell are one step.
    const uint64_t where = static_cast<uint64_t>(context_.currentPattern()) << 16 |
                           static_cast<uint64_t>(line) << 8 | static_cast<uint64_t>(track);
    UndoStep step(context_.history(), key == VK_DELETE ? "Clear" : "Typing",
                  key == VK_DELETE ? 0 : undoMergeKey(UNDO_RUN_TYPING, where));
    recordCell(step, line, track);
    // The audio thread may be reading this cell: one relaxed store of the field.
    if (key == VK_DELETE) {
        storeRelaxed(value, emptyIs255 ? 255 : 0);
    } else {
        const int32_t digit = hexKeyDigit(key);
        // An empty 255 counts as 0, so a first high digit 3 gives 0x30 and not 0x3F.
        const int32_t old = emptyIs255 && value == 255 ? 0 : value;
        const bool high = column % 2 == 1;
        storeRelaxed(value, high ? (digit << 4 | (old & 0x0F)) : ((old & 0xF0) | digit));
    }
    cursor_.advance(cursor_.editStep(), context_.wrapAround());
    context_.redraw(RedrawKind::Edit);
    return true;
}

void NoteEntry::keyUp(int32_t key) {
    if (context_.configuration().option(RELEASE_PREVIEWS))
        held_.release(key, [this](int32_t slot, int32_t track) { stopPreview(slot, track); });
}

void NoteEntry::releaseHeldKeys() {
    if (context_.configuration().option(RELEASE_PREVIEWS))
        held_.releaseAll([this](int32_t slot, int32_t track) { stopPreview(slot, track); });
}

// Slot and track are those noted at the key press. The slot may have lost its machine since then,
// hence the null test.
void NoteEntry::stopPreview(int32_t slot, int32_t track) {
    Song& song = context_.song();
    Machine* machine = song.machine(slot);
    if (!machine) return;
    PatternEntry off;
    off.note = NOTE_OFF;
    off.machine = static_cast<uint8_t>(std::clamp<int32_t>(song.selectedGeneratorBus, 0, MAX_BUSES - 1));
    std::lock_guard guard(song.songLock);
    machine->Tick(track, off);
}

// Going up stops at 8, since 9 is cut back to 8; going down from 0 leads round to 8.
void NoteEntry::changeOctave(int32_t delta) {
    Song& song = context_.song();
    // Stepped as an unsigned byte, so that stepping down from 0 wraps to 255 and lands on 8.
    const uint8_t stepped = static_cast<uint8_t>(song.octave + delta);
    song.octave = std::min<uint8_t>(stepped, 8);
    context_.redraw(RedrawKind::Full);
}

} // namespace vantor
