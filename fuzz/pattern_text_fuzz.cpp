// The pattern text reader over arbitrary bytes: an error must point inside the text, and a text
// it accepts must print and read back to the same cells.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/pattern/pattern_text.h"
#include "engine/song/limits.h"

namespace {

std::string printed(const vantor::PatternRows& rows) {
    std::string text;
    for (int32_t l = 0; l < rows.lines; ++l) {
        text += std::to_string(l);
        for (int32_t t = 0; t < rows.tracks; ++t) text += " | " + vantor::cellText(rows.at(l, t));
        text += '\n';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t tracks = vantor::MIN_TRACKS + data[0] % (vantor::MAX_TRACKS - vantor::MIN_TRACKS + 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    vantor::PatternRows rows;
    vantor::PatternTextError error;
    if (!vantor::readPatternText(text, tracks, rows, error)) {
        if (error.line < 1 || error.column < 1 || error.line > vantor::MAX_LINES + 1 ||
            size_t(error.column) > text.size() + 1)
            std::abort();
        return 0;
    }
    if (rows.lines > vantor::MAX_LINES || rows.cells.size() != size_t(rows.lines) * size_t(tracks)) std::abort();
    vantor::PatternRows again;
    if (!vantor::readPatternText(printed(rows), tracks, again, error) || again.lines != rows.lines ||
        again.cells != rows.cells)
        std::abort();
    return 0;
}
