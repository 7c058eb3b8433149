/*
 * Steps through tagged chunks by consuming the reader, so find resumes wherever the last call
 * stopped.
 */
#include "files/chunk_walker.h"

namespace vantor {

bool ChunkWalker::next(Chunk& chunk) {
    if (list_.remaining() < 8) return false;
    chunk.offset = list_.position();
    list_.read(chunk.tag, 4);
    bool ok = true;
    if (order_ == SizeOrder::BigEndian) chunk.declaredSize = list_.readBE32(ok);
    else list_.readU32(chunk.declaredSize);
    chunk.body = list_.sub(chunk.declaredSize);
    // An odd body has a pad byte: size 5 advances 6 bytes.
    if (chunk.declaredSize & 1) list_.skip(1);
    return true;
}

bool ChunkWalker::find(std::string_view tag, Chunk& chunk) {
    while (next(chunk))
        if (chunk.is(tag)) return true;
    return false;
}

} // namespace vantor
