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

// A set of small valid and damaged files of each kind, named for the fuzzers' seed folders.
std::vector<std::pair<std::string, Bytes>> wavSeeds();
std::vector<std::pair<std::string, Bytes>> iffSeeds();

} // namespace vantor::test
