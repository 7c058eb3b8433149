// keyDown: the keys of both views, then those of the pattern editor with and without Ctrl; every
// other key goes to the column under the cursor.
#include "config/configuration.h"
#include "editor/pattern/note_keys.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/virtual_keys.h"
#include "engine/song/song.h"

namespace vantor {

void PatternEditor::keyDown(int32_t key, bool shift, bool ctrl, bool autoRepeat) {
    // The key's value in the note column, looked up once for both of its uses.
    const bool noteColumn = !ctrl && inPatternView() && cursor_.column() == 0;
    // Taken before any handler runs, because the handlers below can move the cursor to another
    // column.
    const int32_t noteValue =
        noteColumn ? noteKeyValue(key, context_.configuration().keyboardMode, shift) : KEY_VALUE_NONE;
    // A held note key does not play its note again and again.
    if (autoRepeat && noteValue != KEY_VALUE_NONE && noteValue != KEY_VALUE_CLEAR) return;
    // Runs before the view check so that these keys work in the machine view too.
    if (keyInBothViews(key, shift, ctrl)) return;
    if (!inPatternView()) return;
    if (ctrl) {
        // The result is ignored: a Ctrl combination that no case handles is dropped and never
        // reaches note or hexadecimal entry.
        keyWithCtrl(key, shift);
        return;
    }
    if (keyWithoutCtrl(key, shift)) return;
    // The note column is passed on whatever the edit mode, while the hexadecimal columns take keys
    // only with edit mode on.
    if (noteColumn)
        entry_.noteKey(key, noteValue, shift);
    else if (entry_.editMode())
        entry_.hexKey(key);
}

// Returns true when the key belongs to this group, even if nothing changed, so keyDown stops
// there. Ctrl+Left on bus 0 gives -1, changes nothing and still counts as handled.
bool PatternEditor::keyInBothViews(int32_t key, bool shift, bool ctrl) {
    Song& song = context_.song();
    if (key == VK_RETURN && shift && !ctrl) {
        const int32_t bus = song.selectedGeneratorBus;
        if (bus >= 0 && bus < MAX_BUSES) {
            // The same bus number indexes either the generator or the effect table, as genMode
            // selects. The slot found there must be active before its window is opened.
            const int32_t slot = song.genMode ? song.generatorBus[bus] : song.effectBus[bus];
            if (song.isActive(slot)) context_.listener().openParameterWindow(slot);
        }
        return true;
    }
    if (!ctrl) return false;
    if (key == VK_LEFT || key == VK_RIGHT) {
        const int32_t bus = song.selectedGeneratorBus + (key == VK_LEFT ? -1 : 1);
        if (bus >= 0 && bus < MAX_BUSES) {
            song.selectedGeneratorBus = bus;
            context_.listener().machineSelectionChanged();
        }
        return true;
    }
    if (key == VK_UP || key == VK_DOWN) {
        const int32_t instrument = song.currentInstrument + (key == VK_UP ? -1 : 1);
        // Selection stops below PREVIEW_INSTRUMENT, so stepping with the keys never lands on that
        // instrument.
        if (instrument >= 0 && instrument < PREVIEW_INSTRUMENT) {
            song.currentInstrument = instrument;
            context_.listener().instrumentSelectionChanged();
        }
        return true;
    }
    return false;
}

// Marks with the clamped line and track, so a stored line beyond a shortened pattern is not used
// as a block corner.
void PatternEditor::markBlock(bool start) {
    if (start)
        selection_.markStart(cursor_.lineIndex(), cursor_.trackIndex());
    else
        selection_.markEnd(cursor_.lineIndex(), cursor_.trackIndex());
    context_.redraw(RedrawKind::Edit);
}

bool PatternEditor::keyWithCtrl(int32_t key, bool shift) {
    switch (key) {
    case VK_DELETE:
        if (entry_.editMode()) operations_.deleteLine();
        return true;
    case 'B': markBlock(true); return true;
    case 'E': markBlock(false); return true;
    case 'D': operations_.doubleLines(); return true;
    case 'H': operations_.halveLines(); return true;
    case VK_ADD: operations_.stepEditPosition(1); return true;
    case VK_SUBTRACT: operations_.stepEditPosition(-1); return true;
    // Without Shift the step is 1 and with Shift it is 12; F1 goes down and F2 goes up.
    case VK_F1: operations_.transposePattern(shift ? -12 : -1); return true;
    case VK_F2: operations_.transposePattern(shift ? 12 : 1); return true;
    case VK_F3: clipboards_.cutPattern(); return true;
    case VK_F4: clipboards_.copyPattern(); return true;
    case VK_F5: clipboards_.pastePattern(); return true;
    default: return false;
    }
}

namespace {
// Shift with a movement key (Tab aside) extends a block selection from where the cursor was.
bool extendsSelection(int32_t key, bool shift) {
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
} // namespace

bool PatternEditor::keyWithoutCtrl(int32_t key, bool shift) {
    // The starting cell has to be read before the switch moves the cursor, since extend below
    // needs both ends of the move.
    const bool extending = extendsSelection(key, shift);
    const int32_t fromLine = cursor_.lineIndex();
    const int32_t fromTrack = cursor_.trackIndex();
    const bool wrap = context_.wrapAround();
    if (key == VK_SPACE) {
        entry_.toggleEditMode();
        return true;
    }
    switch (key) {
    case VK_TAB: shift ? cursor_.prevTrack() : cursor_.nextTrack(); break;
    // Page moves stop at the pattern's edges even when wrap-around is on; only the single-line
    // moves pass the wrap setting on.
    case VK_PRIOR: cursor_.retreat(16, false); break;
    case VK_NEXT: cursor_.advance(16, false); break;
    case VK_HOME: cursor_.home(); break;
    case VK_END: cursor_.end(); break;
    case VK_LEFT: cursor_.moveLeft(); break;
    case VK_RIGHT: cursor_.moveRight(); break;
    case VK_UP: cursor_.retreat(1, wrap); break;
    case VK_DOWN: cursor_.advance(1, wrap); break;
    // From here the cases return instead of breaking, because they do not move the cursor: the
    // selection anchor stays as it is, and any redraw is left to the called operation.
    case VK_INSERT:
        if (entry_.editMode()) operations_.insertLine();
        return true;
    case VK_MULTIPLY: entry_.changeOctave(1); return true;
    case VK_DIVIDE: entry_.changeOctave(-1); return true;
    case VK_ADD: operations_.stepPattern(1); return true;
    case VK_SUBTRACT: operations_.stepPattern(-1); return true;
    // False sends the key on to keyDown, which treats it as input for the column under the cursor.
    default: return false;
    }
    // Only cursor moves get here. Shift+Tab does not count as extending, so it forgets the anchor
    // like a move without Shift.
    if (extending)
        selection_.extend(fromLine, fromTrack, cursor_.lineIndex(), cursor_.trackIndex());
    else
        selection_.forgetAnchor();
    context_.redraw(RedrawKind::Edit);
    return true;
}

} // namespace vantor
