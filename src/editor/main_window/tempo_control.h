#pragma once
#include <cstdint>

namespace vantor {

class Song;
class UndoHistory;

// The tempo buttons of the control bar: a tempo of 32 or less becomes 33, one of 1000 or more 999.
int32_t steppedTempo(int32_t bpm, int32_t step);
// The ticks-per-beat buttons: the result stays within 1..32.
int32_t steppedTicksPerBeat(int32_t ticksPerBeat, int32_t step);

// Apply the step and recompute the song's timing at the current output rate; one undo step in
// `history` when given.
void changeTempo(Song& song, int32_t step, UndoHistory* history = nullptr);
void changeTicksPerBeat(Song& song, int32_t step, UndoHistory* history = nullptr);

} // namespace vantor
