#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/song/machine.h"

namespace vantor {

// Fixed figures of the ".vnt" format shared by the writer and the reader.
inline constexpr char SONG_MAGIC[8] = {'V', 'N', 'T', '2', 'S', 'O', 'N', 'G'};
constexpr size_t STORED_TITLE = 32;
constexpr size_t STORED_AUTHOR = 32;
constexpr size_t STORED_COMMENTS = 128;
constexpr size_t STORED_NAME = 32;  // pattern, instrument and wave-layer names
constexpr size_t LINE_BYTES = 32 * 5;
constexpr int32_t TICK_LENGTH_RATE = 44100;  // the stored tick length counts samples at this rate
// The common machine record after the header (x, y, type) for the built-in types, and its part after
// the 16-byte name.
constexpr size_t COMMON_FIELDS_SIZE = MACHINE_COMMON_FIELDS_SIZE;
constexpr size_t COMMON_RECORD_SIZE = 16 + COMMON_FIELDS_SIZE;
static_assert(COMMON_RECORD_SIZE == 401);
constexpr size_t MACHINE_HEADER_SIZE = 12;
// The largest song file the reader takes, and so the largest the writer writes.
constexpr uint64_t MAX_SONG_FILE_BYTES = uint64_t(1) << 31;

} // namespace vantor
