/*
 * Moves the tempo or the ticks per beat by a step, holds the result in range and sets both on the
 * song together.
 */
#include "editor/studio/tempo_control.h"

#include <algorithm>

#include "engine/song.h"

namespace vantor {

int32_t steppedTempo(int32_t bpm, int32_t step) {
    const int32_t tempo = bpm + step;
    // The range is 33 to 999: 40 with a step of -10 gives 30 and becomes 33.
    if (tempo <= 32) return 33;
    if (tempo >= 1000) return 999;
    return tempo;
}

int32_t steppedTicksPerBeat(int32_t ticksPerBeat, int32_t step) { return std::clamp(ticksPerBeat + step, 1, 32); }

void changeTempo(Song& song, int32_t step) {
    song.setTempo(steppedTempo(song.bpm, step), song.ticksPerBeat, song.outputRate());
}

void changeTicksPerBeat(Song& song, int32_t step) {
    song.setTempo(song.bpm, steppedTicksPerBeat(song.ticksPerBeat, step), song.outputRate());
}

} // namespace vantor
