/*
 * Backs the second control bar's selectors: builds the item texts and turns a chosen item into a
 * change of the song. An index outside a list yields an empty text or false and leaves the song
 * alone.
 */
#include "editor/main_window/selectors.h"

#include <cstring>

#include "editor/undo/undo_step.h"
#include "engine/song/limits.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"

namespace vantor {

namespace {
// A name that fills its whole field has no terminating zero, so the length is bounded by the array
// size N.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
} // namespace

std::string machineSelectorText(const Song& song, bool generators, int32_t index) {
    if (index < 0 || index >= MACHINE_SELECTOR_ITEMS) return {};
    const uint8_t slot = (generators ? song.generatorBus : song.effectBus)[index];
    // The empty mark is tested first so that it is never used as a machine slot.
    const Machine* machine = slot == EMPTY_BUS ? nullptr : song.machine(slot);
    if (!machine) return formatMessage("%.2d:", index);
    return formatMessage("%.2d: %s", index, fieldText(machine->name).c_str());
}

std::string instrumentSelectorText(const Song& song, int32_t index) {
    if (index < 0 || index >= INSTRUMENT_SELECTOR_ITEMS) return {};
    return formatMessage("%.3d:  %s", index, fieldText(song.instruments[index].name).c_str());
}

bool selectMachine(Song& song, int32_t index) {
    if (index < 0 || index >= MACHINE_SELECTOR_ITEMS) return false;
    song.selectedGeneratorBus = index;
    return true;
}

bool selectInstrument(Song& song, int32_t index) {
    if (index < 0 || index >= INSTRUMENT_SELECTOR_ITEMS) return false;
    song.currentInstrument = index;
    return true;
}

bool chooseTracks(Song& song, int32_t item, UndoHistory* history) {
    if (item < 0 || item >= TRACK_CHOICES) return false;
    // The old track count is handed to the step before it is overwritten. Item 0 gives 4 tracks
    // and item 28 gives 32; the cursor returns to track 0, which exists at every count.
    UndoStep step(history, "Tracks");
    step.field(song.tracks, UNDO_REFRESH_SONG);
    song.tracks = item + MIN_TRACKS;
    song.cursorTrack = 0;
    return true;
}

int32_t tracksItem(const Song& song) { return song.tracks - MIN_TRACKS; }

void chooseMachineKind(Song& song, int32_t item) { song.genMode = item == 0; }

int32_t machineKindItem(const Song& song) { return song.genMode ? 0 : 1; }

} // namespace vantor
