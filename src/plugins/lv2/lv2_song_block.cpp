/*
 * Turns the LV2 part of a machine's song block into a struct and back. The reader checks each
 * length against the bytes left before using it, and the encoder works out the whole size first,
 * then fills the buffer in one pass. Moving a block to another song decodes it, renames the files
 * inside its state and encodes it again, handing back the given bytes when that is not possible.
 */
#include "plugins/lv2/lv2_song_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/disk/byte_reader.h"
#include "plugins/lv2/lv2_state.h"
#include "plugins/lv2/lv2_state_paths.h"

namespace vantor {

namespace {

// The length comes from the file, so it is checked before the bytes are touched.
bool readBytes(ByteReader& r, size_t n, std::string& text) {
    if (n > r.remaining()) return false;
    text.assign(reinterpret_cast<const char*>(r.current()), n);
    return r.skip(n);
}

} // namespace

bool readLv2BlockTail(ByteReader& r, Lv2BlockTail& tail) {
    uint8_t version = 0;
    uint16_t uriLength = 0;
    if (!r.readU8(version) || version != LV2_BLOCK_VERSION || !r.readU16(uriLength) || uriLength == 0 ||
        !readBytes(r, uriLength, tail.uri))
        return false;
    uint32_t count = 0;
    // A control takes at least 5 bytes: a length byte, an empty symbol and a 4-byte value. With 12
    // bytes left a count of 3 is refused (12 / 5 = 2), before reserve could ask for memory on the
    // word of a damaged count.
    if (!r.readU32(count) || count > LV2_MOST_CONTROLS || count > r.remaining() / 5) return false;
    tail.controls.clear();
    tail.controls.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t symbolLength = 0;
        std::string symbol;
        float value = 0.0f;
        if (!r.readU8(symbolLength) || !readBytes(r, symbolLength, symbol) || !r.readF32(value)) return false;
        tail.controls.emplace_back(std::move(symbol), value);
    }
    uint32_t stateLength = 0;
    if (!r.readU32(stateLength) || stateLength != r.remaining()) return false;
    tail.state.assign(r.current(), r.current() + stateLength);
    return r.skip(stateLength);
}

std::string lv2BlockUri(const std::vector<uint8_t>& bytes) {
    ByteReader reader(bytes.data(), bytes.size());
    Lv2BlockTail tail;
    return readLv2BlockTail(reader, tail) ? tail.uri : std::string();
}

std::string lv2MissingMessage(const std::string& uri) { return "Missing LV2 plug-in \"" + uri + "\""; }

std::vector<uint8_t> encodeLv2BlockTail(const Lv2BlockTail& tail) {
    const size_t uriLength = std::min<size_t>(tail.uri.size(), 0xFFFF);
    const size_t count = std::min(tail.controls.size(), LV2_MOST_CONTROLS);
    // Must apply the same limits as the writing below, because `put` does not check for room. A
    // 10-byte URI, one control with a 4-byte symbol and no state give 21 + 9 = 30 bytes.
    size_t size = 1 + 2 + uriLength + 4 + 4 + tail.state.size();
    for (size_t i = 0; i < count; ++i) size += 1 + std::min<size_t>(tail.controls[i].first.size(), 255) + 4;
    std::vector<uint8_t> out(size);
    uint8_t* at = out.data();
    const auto put = [&at](const void* bytes, size_t n) {
        if (n > 0) std::memcpy(at, bytes, n);
        at += n;
    };
    const auto putU32 = [&put](uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        put(b, 4);
    };
    const uint8_t head[3] = {LV2_BLOCK_VERSION, uint8_t(uriLength), uint8_t(uriLength >> 8)};
    put(head, 3);
    put(tail.uri.data(), uriLength);
    putU32(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const auto& [symbol, value] = tail.controls[i];
        const auto n = static_cast<uint8_t>(std::min<size_t>(symbol.size(), 255));
        put(&n, 1);
        put(symbol.data(), n);
        // The float goes out as its bit pattern through putU32, low byte first whatever the
        // machine's own order.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        putU32(bits);
    }
    putU32(static_cast<uint32_t>(tail.state.size()));
    put(tail.state.data(), tail.state.size());
    return out;
}

std::vector<uint8_t> movedLv2BlockTail(const std::vector<uint8_t>& bytes, const std::string& fromSong,
                                       const std::string& toSong) {
    const Lv2StatePaths from(fromSong, {}, {}), to(toSong, {}, {});
    Lv2BlockTail tail;
    ByteReader reader(bytes.data(), bytes.size());
    if (from.songFolder() == to.songFolder() || !readLv2BlockTail(reader, tail) || tail.state.empty()) return bytes;
    std::vector<uint8_t> state;
    // Goes through the absolute path: "a.wav" of a song in /x becomes "/x/a.wav", and stays so for
    // a song in /y.
    const auto rename = [&](const std::string& name) { return to.abstractPath(from.absolutePath(name)); };
    if (!Lv2State::mapFileNames(tail.state.data(), tail.state.size(), rename, state)) return bytes;
    tail.state = std::move(state);
    return encodeLv2BlockTail(tail);
}

} // namespace vantor
