#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/byte_reader.h"
#include "files/sample_loading.h"

namespace vantor {

class Song;

// Loads a RIFF WAV file (8, 16, 24 or 32-bit integer PCM or 32-bit float, mono or stereo, plain or
// extensible, with an optional single "smpl" loop) into a wave layer, converting the samples to 16 bits.
// The layer and the instrument are named after the path (cut to 31 characters). User-interface thread.
bool loadWav(Song& song, int32_t instrument, int32_t layer, const std::string& path);
// The decoder behind it, for loadSampleBytes (bytes in memory).
DecodeResult decodeWav(ByteReader file, std::string_view path, DecodedSample& out, std::string& problem);

} // namespace vantor
