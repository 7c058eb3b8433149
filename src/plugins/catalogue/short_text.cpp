/*
 * Writes and reads length-prefixed texts, counted in bytes: a text of 5000 bytes is stored as
 * length 4096 and its first 4096 bytes.
 */
#include "plugins/catalogue/short_text.h"

#include <algorithm>

#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"

namespace vantor {

bool writeShortText(FileStream& out, const std::string& text) {
    const size_t n = std::min(text.size(), MAX_SHORT_TEXT);
    return out.writeU16(static_cast<uint16_t>(n)) && out.write(text.data(), n);
}

bool readShortText(ByteReader& in, std::string& text) {
    uint16_t n = 0;
    // The length must be checked against what remains, because the copy below reads straight from
    // the reader's buffer.
    if (!in.readU16(n) || n > MAX_SHORT_TEXT || n > in.remaining()) return false;
    text.assign(reinterpret_cast<const char*>(in.current()), n);
    return in.skip(n);
}

} // namespace vantor
