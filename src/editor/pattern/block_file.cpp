/*
 * Turns a block of pattern cells into bytes and back. Memory holds the cells line by line but the
 * stream holds them track by track, so both directions loop over tracks outside and lines inside.
 * Sizes are checked before any cell moves, and reading also makes sure that the cells are all
 * present before it touches its outputs.
 */
#include "editor/pattern/block_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"

namespace vantor {

namespace {
constexpr size_t CELL_BYTES = 5;

bool endsWithIgnoringCase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) return false;
    return std::equal(text.end() - static_cast<std::ptrdiff_t>(n), text.end(), suffix, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}
} // namespace

std::string blockFilePath(const std::string& path) {
    return endsWithIgnoringCase(path, BLOCK_FILE_EXTENSION) ? path : path + BLOCK_FILE_EXTENSION;
}

bool writeBlock(FileStream& out, ConstPatternRows cells, int32_t width, int32_t height) {
    if (width < 1 || width > MAX_TRACKS || height < 1 || height > MAX_LINES) return false;
    bool ok = out.writeI32(width) && out.writeI32(height);
    for (int32_t i = 0; ok && i < width; ++i) {
        for (int32_t j = 0; ok && j < height; ++j) {
            const PatternEntry& e = cells[j][i];
            const uint8_t bytes[CELL_BYTES] = {e.note, e.instrument, e.machine, e.command, e.parameter};
            ok = out.write(bytes, CELL_BYTES);
        }
    }
    return ok;
}

bool writeBlockFile(const std::string& path, ConstPatternRows cells, int32_t width, int32_t height) {
    // Repeats writeBlock's check so that a bad size fails before a file is created.
    if (width < 1 || width > MAX_TRACKS || height < 1 || height > MAX_LINES) return false;
    FileStream file;  // writes beside the target and renames over it only when complete
    if (!file.create(path)) return false;
    if (!writeBlock(file, cells, width, height)) {
        file.abandon();
        return false;
    }
    return file.close();
}

bool readBlock(ByteReader& reader, PatternCells& cells, int32_t& width, int32_t& height) {
    int32_t w = 0, h = 0;
    if (!reader.readI32(w) || !reader.readI32(h)) return false;
    if (w < 1 || w > MAX_TRACKS || h < 1 || h > MAX_LINES) return false;
    // The reads below rely on this check, so their results need no test; bytes after the last cell
    // stay unread.
    if (reader.remaining() < CELL_BYTES * size_t(w) * size_t(h)) return false;
    for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = 0; j < h; ++j) {
            uint8_t b[CELL_BYTES];
            reader.read(b, CELL_BYTES);
            // The stride is MAX_TRACKS, not w; cells outside the block keep what they held.
            cells[j * MAX_TRACKS + i] = PatternEntry{b[0], b[1], b[2], b[3], b[4]};
        }
    }
    width = w;
    height = h;
    return true;
}

} // namespace vantor
