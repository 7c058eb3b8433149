#pragma once
#include <cstdint>
#include <mutex>
#include <string_view>

#include "editor/undo/undo_step.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"

namespace vantor {

// Writes one field of an instrument or layer the audio thread reads (at its next note, under
// songLock): the store takes the lock for its own span, so it is never torn and never races a chunk.
// User-interface thread.
template <typename Field, typename Value>
void storeUnderSongLock(Song& song, Field& field, Value value) {
    std::lock_guard guard(song.songLock);
    field = static_cast<Field>(value);
}

// storeUnderSongLock recorded in `history` as a step named `name` (nothing recorded without one);
// changes of one field in a row (a slider's moves) are one step.
template <typename Field, typename Value>
void storeRecorded(UndoHistory* history, const char* name, Song& song, Field& field, Value value) {
    UndoStep step(history, name, undoMergeKey(UNDO_RUN_SLIDER, reinterpret_cast<uintptr_t>(&field)));
    step.field(field, UNDO_REFRESH_INSTRUMENTS, &song.songLock);
    storeUnderSongLock(song, field, value);
}

// A name field typed into (a plain write), recorded the same way: the typing in one field is one step.
template <size_t N>
void renameRecorded(UndoHistory* history, const char* name, char (&field)[N], std::string_view text) {
    UndoStep step(history, name, undoMergeKey(UNDO_RUN_TYPING, reinterpret_cast<uintptr_t>(&field)));
    step.record<BytesChange>(field, N, UNDO_REFRESH_INSTRUMENTS);
    setTextWholeCharacters(field, text);
}

// The instrument the editors work on: `currentInstrument`, limited to the bank.
Instrument& editedInstrument(Song& song);
// Its layer `currentLayer`, limited to 0..15.
WaveLayer& editedLayer(Song& song);

// "Kill...": resetInstrument on the instrument, at once. The layers' sample memory is taken out under
// songLock and released after it, so no voice reads released memory.
void killInstrument(Song& song, int32_t instrument, UndoHistory* history = nullptr);

} // namespace vantor
