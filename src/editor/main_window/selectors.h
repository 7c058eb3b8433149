#pragma once
#include <cstdint>
#include <string>

namespace vantor {

class Song;
class UndoHistory;

// The selectors of the second control bar.
constexpr int32_t MACHINE_SELECTOR_ITEMS = 64;      // one per bus index
constexpr int32_t INSTRUMENT_SELECTOR_ITEMS = 254;  // every instrument but the preview slot
constexpr int32_t TRACK_CHOICES = 29;               // "4".."32"
constexpr int32_t EDIT_STEP_CHOICES = 17;           // "0".."16"

// "%.2d:" for an empty bus entry (or one naming no machine), "%.2d: %s" with the machine's name;
// the generator bus when `generators`, else the effect bus.
std::string machineSelectorText(const Song& song, bool generators, int32_t index);
// "%.3d:  %s" with the instrument's name.
std::string instrumentSelectorText(const Song& song, int32_t index);

// selectMachine: nothing unless 0 <= index < 64; sets `selectedGeneratorBus`. Returns whether it did.
bool selectMachine(Song& song, int32_t index);
// selectInstrument: sets `currentInstrument` for 0 <= index < 254. Returns whether it did (the
// instrument editor is refreshed in either case).
bool selectInstrument(Song& song, int32_t index);

// "Tracks" item i: `tracks` := i + 4 and the cursor goes to track 0. Items outside 0..28 do nothing.
// The change is an undo step in `history` when given.
bool chooseTracks(Song& song, int32_t item, UndoHistory* history = nullptr);
int32_t tracksItem(const Song& song);

// The kind selector: item 0 "Generators", 1 "Effects".
void chooseMachineKind(Song& song, int32_t item);
int32_t machineKindItem(const Song& song);

} // namespace vantor
