#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/disk/byte_reader.h"
#include "files/sample_loading.h"

namespace vantor {

class Song;

// Loads a FLAC, AIFF (or AIFF-C) or Ogg Vorbis file through libsndfile into a wave layer, mono or
// stereo, as a WAV file loads: integer samples keep their top 16 bits, float ones are scaled by 32768;
// the first loop of the file's instrument chunk, when it has one, becomes the layer's forward loop; the
// layer and the instrument are named after the file. User-interface thread.
bool loadSoundFile(Song& song, int32_t instrument, int32_t layer, const std::string& path,
                   SampleLoadReport* report = nullptr);
// The decoder behind it, for loadSampleBytes (bytes in memory).
DecodeResult decodeSoundFile(ByteReader file, std::string_view path, DecodedSample& out, std::string& problem);

// The most frames a decoded file may hold (about 100 minutes at 44100 Hz): a small compressed file
// can announce or decode to any length, and the layer must fit in memory.
constexpr uint32_t MAX_SOUND_FILE_FRAMES = 1u << 28;

} // namespace vantor
