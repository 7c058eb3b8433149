#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/disk/byte_reader.h"
#include "files/sample_loading.h"

namespace vantor {

class Song;

// Loads an IFF "8SVX" (8-bit) or "16SV" (16-bit) sample into a mono wave layer, with the repeat loop
// of its voice header and the text of its "NAME" chunk as the layer's name (a still "empty" instrument
// then takes the file's name). User-interface thread.
bool loadIff(Song& song, int32_t instrument, int32_t layer, const std::string& path,
             SampleLoadReport* report = nullptr);
// The decoder behind it, for loadSampleBytes (bytes in memory).
DecodeResult decodeIff(ByteReader file, std::string_view path, DecodedSample& out, std::string& problem);

} // namespace vantor
