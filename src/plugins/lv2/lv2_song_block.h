#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

class ByteReader;

// What an LV2 machine's block holds after its common record (little-endian):
//   version        u8   1
//   URI            u16 length, then the bytes
//   controls       u32 count, then for each: u8 symbol length, the symbol, f32 value
//   state          u32 length, then the bytes (Lv2State's layout; length 0: no state)
// The block itself is length-prefixed (engine/song/machine_type.h), so a reader that does not know the
// type steps over it whole.
struct Lv2BlockTail {
    std::string uri;
    std::vector<std::pair<std::string, float>> controls;  // by port symbol, so ports may move
    std::vector<uint8_t> state;
};

constexpr uint8_t LV2_BLOCK_VERSION = 1;
constexpr size_t LV2_MOST_CONTROLS = 4096;

// Reads a tail that fills `reader` exactly; false on damage (a count or length the bytes cannot
// hold, an unknown version, bytes left over), with `tail` then unspecified.
bool readLv2BlockTail(ByteReader& reader, Lv2BlockTail& tail);
// The URI a block tail names, or empty when it is damaged.
std::string lv2BlockUri(const std::vector<uint8_t>& tail);
// "Missing LV2 plug-in \"URI\"".
std::string lv2MissingMessage(const std::string& uri);
std::vector<uint8_t> encodeLv2BlockTail(const Lv2BlockTail& tail);
// The tail read from the song file `fromSong` as it names its plug-in's files when written into
// `toSong` (a Dummy keeps the block of a missing plug-in): a file named relative to the first
// song's folder is renamed for the second (relative when inside it, else absolute). The tail as
// it was when both are in one folder, or when it is damaged.
std::vector<uint8_t> movedLv2BlockTail(const std::vector<uint8_t>& tail, const std::string& fromSong,
                                       const std::string& toSong);

} // namespace vantor
