/*
 * Resolves the editors' current selection to a live instrument or layer, and clears an instrument
 * in a fixed order: record it for undo, swap its layers out under the lock, then free them.
 */
#include "editor/instruments/instrument_edits.h"

#include <algorithm>
#include <utility>

#include "editor/instruments/instrument_change.h"

namespace vantor {

Instrument& editedInstrument(Song& song) {
    return song.instruments[std::clamp<int32_t>(song.currentInstrument, 0, MAX_INSTRUMENTS - 1)];
}

WaveLayer& editedLayer(Song& song) {
    return editedInstrument(song).layers[std::clamp<int32_t>(song.currentLayer, 0, MAX_WAVE_LAYERS - 1)];
}

void killInstrument(Song& song, int32_t instrument, UndoHistory* history) {
    if (instrument < 0 || instrument >= MAX_INSTRUMENTS) return;
    UndoStep step(history, "Kill Instrument");
    step.record<InstrumentChange>(song, instrument);
    // Empty layers go into the bank in exchange, so resetInstrument has no old sample arrays to
    // free while the lock is held.
    WaveLayer released[MAX_WAVE_LAYERS];
    {
        std::lock_guard guard(song.songLock);
        for (int32_t l = 0; l < MAX_WAVE_LAYERS; ++l) std::swap(song.instruments[instrument].layers[l], released[l]);
        song.resetInstrument(instrument);
    }
    // `released` frees the previous arrays here, outside the lock.
}

} // namespace vantor
