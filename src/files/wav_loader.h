#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/disk/byte_reader.h"
#include "files/sample_loading.h"

namespace vantor {

class Song;

// Loads a RIFF WAV file (8, 16, 24 or 32-bit integer PCM or 32-bit float, mono or stereo, plain or
// extensible, with an optional single "smpl" loop) into a wave layer, converting the samples to 16 bits.
// The layer and the instrument are named after the file's name without its directory, cut to whole
// characters that fit 31 bytes. User-interface thread.
bool loadWav(Song& song, int32_t instrument, int32_t layer, const std::string& path,
             SampleLoadReport* report = nullptr);
// The decoder behind it, for loadSampleBytes (bytes in memory).
DecodeResult decodeWav(ByteReader file, std::string_view path, DecodedSample& out, std::string& problem);

} // namespace vantor
