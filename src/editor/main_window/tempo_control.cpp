/*
 * Steps the song's tempo and ticks per beat for the control bar. Both change functions open an
 * undo step, record the old pair through recordTempo and only then call setTempo with the limited
 * new value. setTempo is given both values and the output rate even when one value changes, so the
 * timing is recomputed as a whole.
 */
#include "editor/main_window/tempo_control.h"

#include <algorithm>
#include <cstring>

#include "editor/undo/undo_step.h"
#include "engine/song/song.h"

namespace vantor {

namespace {
// Tempo and ticks per beat as one piece, written back through setTempo so that the timing follows
// the output rate of the moment.
void recordTempo(UndoStep& step, Song& song) {
    step.record<BytesChange>(
        [&song] {
            const int32_t pair[2] = {song.bpm, song.ticksPerBeat};
            const auto* bytes = reinterpret_cast<const uint8_t*>(pair);
            return std::vector<uint8_t>(bytes, bytes + sizeof pair);
        },
        [&song](std::span<const uint8_t> state) {
            int32_t pair[2];
            // A state of any other size leaves the tempo untouched.
            if (state.size() != sizeof pair) return;
            std::memcpy(pair, state.data(), sizeof pair);
            song.setTempo(pair[0], pair[1], song.outputRate());
        },
        UNDO_REFRESH_TEMPO);
}
} // namespace

int32_t steppedTempo(int32_t bpm, int32_t step) {
    const int32_t tempo = bpm + step;
    // The limits apply to the result: 33 stepped by -1 gives 32 and returns 33, while 995 stepped
    // by 10 gives 1005 and returns 999.
    if (tempo <= 32) return 33;
    if (tempo >= 1000) return 999;
    return tempo;
}

int32_t steppedTicksPerBeat(int32_t ticksPerBeat, int32_t step) { return std::clamp(ticksPerBeat + step, 1, 32); }

void changeTempo(Song& song, int32_t step, UndoHistory* history) {
    UndoStep undo(history, "Tempo");
    recordTempo(undo, song);
    song.setTempo(steppedTempo(song.bpm, step), song.ticksPerBeat, song.outputRate());
}

void changeTicksPerBeat(Song& song, int32_t step, UndoHistory* history) {
    UndoStep undo(history, "Ticks per Beat");
    recordTempo(undo, song);
    song.setTempo(song.bpm, steppedTicksPerBeat(song.ticksPerBeat, step), song.outputRate());
}

} // namespace vantor
