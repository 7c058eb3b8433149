#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small hand-built WAV and IFF files for the loader tests and the fuzzers' seeds.
namespace vantor::test {

using Bytes = std::vector<uint8_t>;

Bytes text(std::string_view s);
Bytes le16(uint16_t v);
Bytes le32(uint32_t v);
Bytes be32(uint32_t v);
Bytes repeatByte(uint8_t value, size_t count);
Bytes cat(std::initializer_list<Bytes> parts);

// A chunk with its size (little-endian for RIFF, big-endian for IFF), padded to even length.
Bytes riffChunk(std::string_view tag, const Bytes& body);
Bytes iffChunk(std::string_view tag, const Bytes& body);

// "RIFF", size, the form type (normally "WAVE"), then the chunks.
Bytes wavFile(const Bytes& chunks, std::string_view form = "WAVE");
Bytes fmtBody(uint16_t formatTag, uint16_t channels, uint16_t bits);            // the 16-byte canonical body
Bytes extensibleFmtBody(uint16_t subFormat, uint16_t channels, uint16_t bits);  // 40 bytes
Bytes smplBody(const std::vector<std::pair<uint32_t, uint32_t>>& loops);
Bytes samples16(const std::vector<int16_t>& values);  // little-endian

// "FORM", size, the form type ("8SVX" or "16SV"), then the chunks.
Bytes iffFile(std::string_view type, const Bytes& chunks);
Bytes vhdrBody(uint32_t oneShot, uint32_t repeat, uint32_t cycle);  // 20 bytes

// "FORM", size, the form type (normally "AIFF"), then the chunks; big-endian throughout.
Bytes aiffFile(const Bytes& chunks, std::string_view form = "AIFF");
Bytes commBody(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t rate);  // 18 bytes
Bytes markBody(const std::vector<std::pair<uint16_t, uint32_t>>& markers);        // (id, frame) each
// Base note 60, full key and velocity range; the sustain loop between two markers, no release loop.
Bytes instBody(uint16_t sustainMode, uint16_t beginMarker, uint16_t endMarker);
Bytes ssndBody(const Bytes& frames);  // offset and block size 0
Bytes samplesBE16(const std::vector<int16_t>& values);

// A set of small valid and damaged files of each kind, named for the fuzzers' seed folders.
std::vector<std::pair<std::string, Bytes>> wavSeeds();
std::vector<std::pair<std::string, Bytes>> iffSeeds();
std::vector<std::pair<std::string, Bytes>> aiffSeeds();

} // namespace vantor::test
