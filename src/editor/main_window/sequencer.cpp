/*
 * Edits the song's play order, its length and the edit position, and builds the texts the
 * sequencer bar displays. A button number enters through pressButton, the chosen method changes
 * the song, and the returned REFRESH bits tell the window what to redraw. Changes to the order or
 * length go through recorded() and can be undone; moving the edit position is not recorded. Two
 * selections exist side by side: the flags stored in the song, and `shown_`, the rows the list
 * displays, which may differ while the list follows the player.
 */
#include "editor/main_window/sequencer.h"

#include <algorithm>
#include <cmath>

#include "editor/undo/undo_step.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"

namespace vantor {

namespace {
constexpr int32_t LAST = MAX_SEQUENCE - 1;
constexpr int32_t LAST_PATTERN = MAX_PATTERNS - 1;
} // namespace

Sequencer::Sequencer(Song& song) : song_(song) { showFlags(); }

// The clamp keeps the reference inside the array even if the stored edit position is out of range.
uint8_t& Sequencer::editedPattern() { return song_.playOrder[std::clamp<int32_t>(song_.editPosition, 0, LAST)]; }

// The play order and its length, recorded as one undo step around `edit`.
template <typename Edit>
uint32_t Sequencer::recorded(const char* name, Edit edit) {
    // Both fields are handed to the step before `edit` runs, and the step lives until `edit` has
    // returned. The whole order is recorded even when only the length changes, so any edit passed
    // in may touch either.
    UndoStep step(history_, name);
    step.record<BytesChange>(song_.playOrder, sizeof song_.playOrder, UNDO_REFRESH_SEQUENCE);
    step.field(song_.playLength, UNDO_REFRESH_SEQUENCE);
    return edit();
}

// Brings the shown rows back to the song's stored flags, which ends a selection left by showOnly.
uint32_t Sequencer::refreshed(uint32_t refresh) {
    showFlags();
    return refresh;
}

uint32_t Sequencer::patternUp() {
    return recorded("Next Pattern", [&] {
        uint8_t& p = editedPattern();
        // Stops at the last pattern instead of wrapping to 0.
        if (p < LAST_PATTERN) ++p;
        return refreshed(REFRESH_ROW | REFRESH_DISPLAYS | REFRESH_VIEW);
    });
}

uint32_t Sequencer::patternDown() {
    return recorded("Previous Pattern", [&] {
        uint8_t& p = editedPattern();
        if (p > 0) --p;
        return refreshed(REFRESH_ROW | REFRESH_DISPLAYS | REFRESH_VIEW);
    });
}

uint32_t Sequencer::insert() {
    return recorded("Insert Position", [&] {
        const int32_t at = std::clamp<int32_t>(song_.editPosition, 0, LAST);
        // Entries from the edit position on move one place up and the last one drops out:
        // inserting at 1 turns 5 6 7 into 5 0 6 7. The copy runs backward because the ranges
        // overlap and a forward copy would overwrite entries not yet moved. The song length is
        // unchanged.
        std::copy_backward(song_.playOrder + at, song_.playOrder + LAST, song_.playOrder + MAX_SEQUENCE);
        song_.playOrder[at] = 0;
        return refreshed(REFRESH_LIST | REFRESH_DISPLAYS | REFRESH_VIEW);
    });
}

uint32_t Sequencer::remove() {
    return recorded("Delete Position", [&] {
        const int32_t at = std::clamp<int32_t>(song_.editPosition, 0, LAST);
        // Later entries move one place down, so here the forward copy is the right direction. At
        // the last position nothing moves and the entry just becomes 0.
        std::copy(song_.playOrder + at + 1, song_.playOrder + MAX_SEQUENCE, song_.playOrder + at);
        song_.playOrder[LAST] = 0;
        return refreshed(REFRESH_LIST | REFRESH_DISPLAYS | REFRESH_VIEW);
    });
}

uint32_t Sequencer::clear() {
    return recorded("Clear Sequence", [&] {
        // Only the patterns are zeroed; the song length and edit position stay.
        std::fill(std::begin(song_.playOrder), std::end(song_.playOrder), 0);
        return refreshed(REFRESH_LIST | REFRESH_DISPLAYS | REFRESH_VIEW);
    });
}

uint32_t Sequencer::spread() {
    return recorded("Spread Sequence", [&] {
        const int32_t at = std::clamp<int32_t>(song_.editPosition, 0, LAST);
        // Fills the positions before the edit position with their own numbers: at position 3 the
        // order begins 0 1 2, and entry 3 keeps its pattern. At position 0 nothing changes.
        for (int32_t i = 0; i < at; ++i) song_.playOrder[i] = static_cast<uint8_t>(i);
        return refreshed(REFRESH_LIST | REFRESH_DISPLAYS | REFRESH_VIEW);
    });
}

uint32_t Sequencer::lengthToHere() {
    return recorded("Sequence Length", [&] {
        // Turns an index into a count, so the edit position becomes the last one played: position
        // 5 gives length 6.
        song_.playLength = std::clamp<int32_t>(song_.editPosition, 0, LAST) + 1;
        return refreshed(REFRESH_DISPLAYS);
    });
}

uint32_t Sequencer::setEditPosition(int32_t position) {
    // Clamping here lets positionBack and positionForward pass a value one step outside the range;
    // at either end the position simply stays.
    song_.editPosition = std::clamp(position, 0, LAST);
    currentRow_ = song_.editPosition;
    return refreshed(REFRESH_ROW | REFRESH_DISPLAYS | REFRESH_VIEW);
}

uint32_t Sequencer::positionBack() { return setEditPosition(song_.editPosition - 1); }

uint32_t Sequencer::positionForward() { return setEditPosition(song_.editPosition + 1); }

uint32_t Sequencer::lengthDown() {
    return recorded("Sequence Length", [&] {
        // A length of 1 or less is left alone, and one above MAX_SEQUENCE drops straight to a
        // value within the limit.
        if (song_.playLength > 1) song_.playLength = std::min<int32_t>(song_.playLength - 1, MAX_SEQUENCE);
        return refreshed(REFRESH_DISPLAYS);
    });
}

uint32_t Sequencer::lengthUp() {
    return recorded("Sequence Length", [&] {
        if (song_.playLength < LAST) song_.playLength = song_.playLength + 1;
        return refreshed(REFRESH_DISPLAYS);
    });
}

// The case numbers are the CONTROL_ constants of control_numbers.h and must change together with
// them. A number not listed changes nothing.
uint32_t Sequencer::pressButton(int32_t control) {
    switch (control) {
    case 1172: case 1184: return patternUp();
    case 1173: case 1183: return patternDown();
    case 1174: return insert();
    case 1175: return remove();
    case 1176: return clear();
    case 1177: return spread();
    case 1187: return lengthToHere();
    case 1182: return positionBack();
    case 1181: return positionForward();
    case 1185: return lengthDown();
    case 1186: return lengthUp();
    default: return REFRESH_NOTHING;
    }
}

// Stores the list's selection in the song, but moves the edit position only when exactly one row
// is selected. With none or several rows it stays where it was.
uint32_t Sequencer::selectionChanged(const std::array<bool, MAX_SEQUENCE>& selected) {
    shown_ = selected;
    int32_t count = 0;
    int32_t single = -1;
    for (int32_t i = 0; i < MAX_SEQUENCE; ++i) {
        song_.playOrderSelected[i] = selected[i] ? 1 : 0;
        if (selected[i]) {
            ++count;
            single = i;
        }
    }
    if (count != 1 || single == song_.editPosition) return REFRESH_NOTHING;
    // Copied by value, because editedPattern() refers to another entry once the edit position
    // moves. The pattern view needs a redraw only if the two positions hold different patterns.
    const uint8_t before = editedPattern();
    song_.editPosition = single;
    currentRow_ = single;
    return REFRESH_DISPLAYS | (editedPattern() != before ? REFRESH_VIEW : REFRESH_NOTHING);
}

uint32_t Sequencer::doubleClicked(int32_t row) {
    if (row < 0 || row >= MAX_PATTERNS) return REFRESH_NOTHING;
    uint8_t& p = editedPattern();
    // Returning before recorded() avoids an undo step that changes nothing.
    if (p == row) return REFRESH_NOTHING;
    return recorded("Set Pattern", [&] {
        p = static_cast<uint8_t>(row);
        return refreshed(REFRESH_ROW | REFRESH_DISPLAYS | REFRESH_VIEW);
    });
}

// When stopped, the list goes back to the stored flags. When playing with following on, it shows
// the player's row alone and the edit position joins it; the flags in the song are not touched.
uint32_t Sequencer::followSongChanged(bool followSong, bool playing, int32_t playerPosition) {
    if (!playing) {
        showFlags();
        return REFRESH_DISPLAYS;
    }
    if (!followSong) return REFRESH_NOTHING;
    const int32_t at = std::clamp(playerPosition, 0, LAST);
    showOnly(at);
    if (song_.editPosition == at) return REFRESH_NOTHING;
    song_.editPosition = at;
    return REFRESH_DISPLAYS | REFRESH_VIEW;
}

// A row outside the sequence leaves nothing shown and keeps the current row as it was.
void Sequencer::showOnly(int32_t row) {
    shown_.fill(false);
    if (row < 0 || row > LAST) return;
    shown_[row] = true;
    currentRow_ = row;
}

void Sequencer::showFlags() {
    for (int32_t i = 0; i < MAX_SEQUENCE; ++i) shown_[i] = song_.playOrderSelected[i] != 0;
}

void Sequencer::showEditPosition() { currentRow_ = std::clamp<int32_t>(song_.editPosition, 0, LAST); }

std::string Sequencer::rowText(int32_t row) const {
    if (row < 0 || row > LAST) return {};
    // Both numbers are two-digit hexadecimal: row 10 holding pattern 3 reads "0A: 03".
    return formatMessage("%.2X: %.2X", row, song_.playOrder[row]);
}

int32_t Sequencer::rowsInSong() const { return std::clamp<int32_t>(song_.playLength, 0, MAX_SEQUENCE); }

std::string Sequencer::positionText() const { return formatMessage("%.2X", song_.editPosition.load()); }

std::string Sequencer::patternText() const {
    return formatMessage("%.2X", song_.playOrder[std::clamp<int32_t>(song_.editPosition, 0, LAST)]);
}

std::string Sequencer::lengthText() const { return formatMessage("%.2X", song_.playLength.load()); }

double Sequencer::playingTime() const {
    const int32_t bpm = song_.bpm;
    const int32_t ticksPerBeat = song_.ticksPerBeat;
    // Both values are divisors below, so a song without a usable tempo reports no time.
    if (bpm <= 0 || ticksPerBeat <= 0) return 0.0;
    const int32_t length = std::min<int32_t>(song_.playLength, MAX_SEQUENCE);
    double lines = 0.0;
    // The remainder keeps a pattern number from the order within the bounds of `patternLines`.
    for (int32_t i = 0; i < length; ++i) lines += song_.patternLines[song_.playOrder[i] % MAX_PATTERNS];
    // Lines over ticks per beat gives beats, and 60 / bpm the seconds for each. Two positions of
    // 64 lines at 4 ticks and 120 bpm make 32 beats of 0.5 s, or 16 s.
    return 60.0 / bpm * (lines / ticksPerBeat);
}

// The qualified name is needed because the member of the same name hides the free function.
std::string Sequencer::playingTimeText() const { return vantor::playingTimeText(playingTime()); }

// Taking 1e-9 off before rounding up stops a tiny floating-point excess over a whole second from
// adding another one. Minutes are not split into hours: 3661 s reads 61:01.
std::string playingTimeText(double seconds) {
    // Rounded up as a whole, so that 59.5 s reads 01:00 rather than 00:60.
    const int64_t whole = seconds > 0.0 ? static_cast<int64_t>(std::ceil(seconds - 1e-9)) : 0;
    return formatMessage("%02d:%02d", static_cast<int>(whole / 60), static_cast<int>(whole % 60));
}

} // namespace vantor
