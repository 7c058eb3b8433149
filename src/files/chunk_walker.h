#pragma once
#include <cstdint>
#include <string_view>

#include "engine/disk/byte_reader.h"

namespace vantor {

// One chunk of a RIFF or IFF file: its four-letter tag and a bounded view of its body (cut at the end
// of the file when the declared size runs past it).
struct Chunk {
    char tag[4] = {};
    uint32_t declaredSize = 0;
    size_t offset = 0;  // of the tag, in the reader the walker was given
    ByteReader body;

    bool is(std::string_view name) const { return name.size() == 4 && std::string_view(tag, 4) == name; }
};

// Walks a list of chunks (tag, 32-bit size, body padded to even length) from a reader's position to its
// end. RIFF sizes are little-endian, IFF sizes big-endian.
class ChunkWalker {
public:
    enum class SizeOrder { LittleEndian, BigEndian };

    ChunkWalker(ByteReader list, SizeOrder order) : list_(list), order_(order) {}

    // The next chunk; false when fewer than a header's 8 bytes remain.
    bool next(Chunk& chunk);
    // The first chunk with this tag from the current position on.
    bool find(std::string_view tag, Chunk& chunk);

private:
    ByteReader list_;
    SizeOrder order_;
};

} // namespace vantor
