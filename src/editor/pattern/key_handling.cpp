// keyDown: the keys of both views, then those of the pattern editor with and without Ctrl; every
// other key goes to the column under the cursor (cell_entry.cpp).
#include <algorithm>
#include <mutex>

#include "config/configuration.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/undo/undo_step.h"
#include "editor/virtual_keys.h"
#include "engine/song/machine.h"
#include "engine/song/song.h"

namespace vantor {

// Offers the key to each stage in turn until one takes it: both views, Ctrl keys, movement and
// commands, and last the column under the cursor. A Ctrl key ends here whether or not keyWithCtrl
// knows it, so Ctrl with a letter never enters a note.
void PatternEditor::keyDown(int32_t key, bool shift, bool ctrl) {
    if (keyInBothViews(key, shift, ctrl)) return;
    if (!inPatternView()) return;
    if (ctrl) {
        keyWithCtrl(key, shift);
        return;
    }
    if (keyWithoutCtrl(key, shift)) return;
    // What this key previews is stopped by its release.
    handledKey_ = key;
    // The note column is served with writing off too, since its keys still preview; hexadecimal
    // digits need editMode.
    if (cursorColumn == 0) {
        noteColumnKey(key, shift);
    } else if (editMode) {
        hexColumnKey(key);
    }
    handledKey_ = -1;
}

void PatternEditor::keyUp(int32_t key) {
    // Stops the tracks this key still owns with a note off each; a track that a later key took
    // over goes on sounding.
    if (configuration_.option(RELEASE_PREVIEWS)) held_.release(key, [this](int32_t slot, int32_t track) {
        stopPreview(slot, track);
    });
}

void PatternEditor::releaseHeldKeys() {
    if (configuration_.option(RELEASE_PREVIEWS))
        held_.releaseAll([this](int32_t slot, int32_t track) { stopPreview(slot, track); });
}

// Sends the note off to the slot noted when the preview began, not to the current selection; the
// slot may be empty by now, hence the test.
void PatternEditor::stopPreview(int32_t slot, int32_t track) {
    Machine* machine = song_.machine(slot);
    if (!machine) return;
    PatternEntry off;
    off.note = NOTE_OFF;
    off.machine = static_cast<uint8_t>(std::clamp<int32_t>(song_.selectedGeneratorBus, 0, MAX_BUSES - 1));
    std::lock_guard guard(song_.songLock);
    machine->Tick(track, off);
}

void PatternEditor::toggleEditMode() {
    editMode = !editMode;
    listener_->editModeChanged();
    redraw(RedrawKind::Edit);
}

void PatternEditor::scrollLines(int32_t lines) {
    if (!inPatternView() || lines == 0) return;
    // The sign picks the direction and retreat takes a positive count; neither way wraps round.
    if (lines > 0)
        advance(lines, false);
    else
        retreat(-lines, false);
    redraw(RedrawKind::Edit);
}

void PatternEditor::scrollTracks(int32_t count) {
    if (!inPatternView() || count == 0) return;
    song_.cursorTrack = std::clamp(cursorTrackIndex() + count, 0, tracks() - 1);
    cursorColumn = 0;
    redraw(RedrawKind::Edit);
}

// True means the key is used up, even at the end of a range where nothing changes, so Ctrl with an
// arrow never goes on to keyWithCtrl.
bool PatternEditor::keyInBothViews(int32_t key, bool shift, bool ctrl) {
    if (key == VK_RETURN && shift && !ctrl) {
        const int32_t bus = song_.selectedGeneratorBus;
        if (bus >= 0 && bus < MAX_BUSES) {
            // The same bus number indexes either list: generators in genMode, effects otherwise.
            const int32_t slot = song_.genMode ? song_.generatorBus[bus] : song_.effectBus[bus];
            if (song_.isActive(slot)) listener_->openParameterWindow(slot);
        }
        return true;
    }
    if (!ctrl) return false;
    if (key == VK_LEFT || key == VK_RIGHT) {
        const int32_t bus = song_.selectedGeneratorBus + (key == VK_LEFT ? -1 : 1);
        if (bus >= 0 && bus < MAX_BUSES) {
            song_.selectedGeneratorBus = bus;
            listener_->machineSelectionChanged();
        }
        return true;
    }
    if (key == VK_UP || key == VK_DOWN) {
        const int32_t instrument = song_.currentInstrument + (key == VK_UP ? -1 : 1);
        // PREVIEW_INSTRUMENT itself is out of reach: stepping up stops one below it.
        if (instrument >= 0 && instrument < PREVIEW_INSTRUMENT) {
            song_.currentInstrument = instrument;
            listener_->instrumentSelectionChanged();
        }
        return true;
    }
    return false;
}

bool PatternEditor::keyWithCtrl(int32_t key, bool shift) {
    switch (key) {
    case VK_DELETE:
        // Delete counts as handled with writing off, but removes a line only in editMode.
        if (editMode) deleteLine();
        return true;
    case 'B': markBlockStart(); return true;
    case 'E': markBlockEnd(); return true;
    case 'D': doubleLines(); return true;
    case 'H': halveLines(); return true;
    case VK_ADD: stepEditPosition(1); return true;
    case VK_SUBTRACT: stepEditPosition(-1); return true;
    case VK_F1: transposePattern(shift ? -12 : -1); return true;
    case VK_F2: transposePattern(shift ? 12 : 1); return true;
    case VK_F3: cutPattern(); return true;
    case VK_F4: copyPattern(); return true;
    case VK_F5: pastePattern(); return true;
    default: return false;
    }
}

// Shift with a movement key (Tab aside) extends a block selection from where the cursor was.
bool PatternEditor::extendsSelection(int32_t key, bool shift) const {
    if (!shift) return false;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
    }
}

void PatternEditor::extendSelection(int32_t anchorLine, int32_t anchorTrack) {
    if (shiftAnchorLine_ < 0 || !blockSelected) {
        shiftAnchorLine_ = anchorLine;
        shiftAnchorTrack_ = anchorTrack;
    }
    const int32_t line = cursorLineIndex();
    const int32_t track = cursorTrackIndex();
    blockStartLine = std::min(shiftAnchorLine_, line);
    blockEndLine = std::max(shiftAnchorLine_, line);
    blockStartTrack = std::min(shiftAnchorTrack_, track);
    blockEndTrack = std::max(shiftAnchorTrack_, track);
    blockSelected = true;
}

bool PatternEditor::keyWithoutCtrl(int32_t key, bool shift) {
    const bool extending = extendsSelection(key, shift);
    // Read before the movement below changes them: extendSelection needs the cell the cursor left
    // as its anchor.
    const int32_t fromLine = cursorLineIndex();
    const int32_t fromTrack = cursorTrackIndex();
    if (key == VK_SPACE) {
        toggleEditMode();
        return true;
    }
    switch (key) {
    // Shift only reverses Tab; extendsSelection leaves Tab out, so it drops the anchor below.
    case VK_TAB: shift ? prevTrack() : nextTrack(); break;
    case VK_PRIOR: retreat(16, false); break;
    case VK_NEXT: advance(16, false); break;
    case VK_HOME: home(); break;
    case VK_END: end(); break;
    case VK_LEFT: moveLeft(); break;
    case VK_RIGHT: moveRight(); break;
    case VK_UP: retreat(1, wrapAround()); break;
    case VK_DOWN: advance(1, wrapAround()); break;
    // Keys that return from here on skip the end of the method, so they leave the Shift anchor as
    // it is.
    case VK_INSERT:
        if (editMode) insertLine();
        return true;
    case VK_MULTIPLY: changeOctave(1); return true;
    case VK_DIVIDE: changeOctave(-1); return true;
    case VK_ADD: stepPattern(1); return true;
    case VK_SUBTRACT: stepPattern(-1); return true;
    default: return false;
    }
    // Only movement keys get this far. Without an extension the anchor is dropped, so the next
    // Shift movement starts from the cell it leaves.
    if (extending)
        extendSelection(fromLine, fromTrack);
    else
        shiftAnchorLine_ = -1;
    redraw(RedrawKind::Edit);
    return true;
}

void PatternEditor::changeOctave(int32_t delta) {
    // Stepped as an unsigned byte, so that stepping down from 0 wraps to 255 and lands on 8.
    const uint8_t stepped = static_cast<uint8_t>(song_.octave + delta);
    // Stepping up from 8 gives 9 and is held at 8, so only stepping down goes round.
    song_.octave = std::min<uint8_t>(stepped, 8);
    redraw(RedrawKind::Full);
}

void PatternEditor::stepEditPosition(int32_t delta) {
    const int32_t position = song_.editPosition + delta;
    if (position < 0 || position >= MAX_SEQUENCE) return;
    song_.editPosition = position;
    // Leaves the new position as the only one selected in the play order.
    std::fill(std::begin(song_.playOrderSelected), std::end(song_.playOrderSelected), uint8_t(0));
    song_.playOrderSelected[position] = 1;
    listener_->sequencerChanged();
    redraw(RedrawKind::Full);
}

void PatternEditor::stepPattern(int32_t delta) {
    const int32_t position = std::clamp<int32_t>(song_.editPosition, 0, MAX_SEQUENCE - 1);
    const int32_t pattern = song_.playOrder[position] + delta;
    // Returns before the step is opened, so a refused change adds nothing to the history.
    if (pattern < 0 || pattern >= MAX_PATTERNS) return;
    UndoStep step(history_, delta > 0 ? "Next Pattern" : "Previous Pattern");
    // Recorded before the assignment, while the field still has its old pattern.
    step.field(song_.playOrder[position], UNDO_REFRESH_SEQUENCE);
    song_.playOrder[position] = static_cast<uint8_t>(pattern);
    listener_->sequencerChanged();
    redraw(RedrawKind::Full);
}

} // namespace vantor
