/*
 * Receives input and view switches for the pattern editor and passes them to its parts, which
 * share one context with the song, player and configuration. Most input is dropped unless
 * viewMode_ says the pattern view is shown. The cursor never draws, so each wheel handler asks for
 * a redraw after moving it.
 */
#include "editor/pattern/pattern_editor.h"

#include <algorithm>

#include "config/configuration.h"
#include "engine/player/player.h"
#include "engine/song/song.h"

namespace vantor {

PatternEditor::PatternEditor(Song& song, Player& player, Configuration& configuration)
    : context_(song, player, configuration) {
    song.cursorTrack = 0;
    song.selectedGeneratorBus = 0;
}

void PatternEditor::showPatternEditor() {
    viewMode_ = PATTERN_VIEW;
    // Only a playing player's position is worth following: once stopped, Stop has already put the
    // edit position back where playing began.
    if (cursor_.livePlaying())
        context_.song().editPosition = std::clamp<int32_t>(context_.player().position, 0, MAX_SEQUENCE - 1);
    // The view mode and edit position are already set here, so a listener that reads them back
    // gets the new values.
    context_.listener().viewModeChanged();
    context_.redraw(RedrawKind::Full);
}

void PatternEditor::showMachineView() {
    viewMode_ = MACHINE_VIEW;
    context_.listener().viewModeChanged();
    context_.redraw(RedrawKind::Full);
}

void PatternEditor::enterNote(int32_t note, bool shift, int32_t key, int32_t velocity) {
    if (inPatternView()) entry_.enterNote(note, shift, key, velocity);
}

// Releasing a preview does not depend on the view, so a note still sounding after a switch to the
// machine view can be stopped. Adding MIDI_KEY_BASE gives MIDI keys their own numbers in the keyUp
// path that typed keys also use. Entering NOTE_OFF goes through enterNote and its view check.
void PatternEditor::enterNoteOff(int32_t key, bool shift) {
    if (context_.configuration().option(RELEASE_PREVIEWS))
        entry_.keyUp(NoteEntry::MIDI_KEY_BASE + key);
    else
        enterNote(NOTE_OFF, shift);
}

void PatternEditor::scrollLines(int32_t lines) {
    if (!inPatternView() || lines == 0) return;
    if (lines > 0)
        cursor_.advance(lines, false);
    else
        cursor_.retreat(-lines, false);
    context_.redraw(RedrawKind::Edit);
}

void PatternEditor::scrollTracks(int32_t count) {
    if (!inPatternView() || count == 0) return;
    // Counts from the clamped track, and toTrack limits the result, so a large count stops at the
    // first or last track.
    cursor_.toTrack(cursor_.trackIndex() + count);
    context_.redraw(RedrawKind::Edit);
}

void PatternEditor::pointerDown(int32_t x, int32_t y) {
    if (inPatternView()) {
        pointer_.press(x, y);
    } else {
        pointer_.cancel();
        selection_.forgetAnchor();
    }
}

void PatternEditor::pointerMove(int32_t x, int32_t y, bool leftButton) {
    if (inPatternView()) pointer_.move(x, y, leftButton);
}

void PatternEditor::pointerUp(int32_t x, int32_t y) {
    if (inPatternView())
        pointer_.release(x, y);
    else
        pointer_.cancel();
}

void PatternEditor::rightPointerDown(int32_t x, int32_t y) {
    if (inPatternView()) pointer_.rightPress(x, y);
}

} // namespace vantor
