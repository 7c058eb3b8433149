#pragma once
#include <cstdint>
#include <mutex>

#include "engine/song.h"

namespace vantor {

// Writes one field of an instrument or layer the audio thread reads (at its next note, under
// songLock): the store takes the lock for its own span, so it is never torn and never races a chunk.
// User-interface thread.
template <typename Field, typename Value>
void storeUnderSongLock(Song& song, Field& field, Value value) {
    std::lock_guard guard(song.songLock);
    field = static_cast<Field>(value);
}

// The instrument the editors work on: `currentInstrument`, limited to the bank.
Instrument& editedInstrument(Song& song);
// Its layer `currentLayer`, limited to 0..15.
WaveLayer& editedLayer(Song& song);

// "Kill...": resetInstrument on the instrument, at once. The layers' sample memory is taken out under
// songLock and released after it, so no voice reads released memory.
void killInstrument(Song& song, int32_t instrument);

} // namespace vantor
