/*
 * Converts, cuts and counts song texts byte by byte. displayText makes one decision for the whole
 * text: validUtf8 walks it sequence by sequence, and a single bad byte makes every byte from 0x80
 * up count as Latin-1. cutUtf8 and utf8Length skip that check and rely on their input being UTF-8.
 */
#include "editor/song/song_text.h"

#include <cstdint>

namespace vantor {

namespace {

bool isContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 sequence starting at text[i], or 0 when none starts there.
size_t sequenceLength(std::string_view text, size_t i) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t n = 0;
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they start nothing here.
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    else return 0;
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if (!isContinuation(static_cast<uint8_t>(text[i + k]))) return 0;
    return n;
}

bool validUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

} // namespace

std::string displayText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    const bool utf8 = validUtf8(bytes);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        // Only a '\r' directly before '\n' is dropped; a lone one stays.
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (utf8 || b < 0x80) {
            text += static_cast<char>(b);
        } else {
            // Latin-1 0xE9 becomes the two bytes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | b >> 6);
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

std::string cutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[end] is the first byte dropped; while it continues a character, the cut moves back to
    // that character's start.
    size_t end = maxBytes;
    while (end > 0 && isContinuation(static_cast<uint8_t>(text[end]))) --end;
    return std::string(text.substr(0, end));
}

size_t utf8Length(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if (!isContinuation(static_cast<uint8_t>(c))) ++n;
    return n;
}

} // namespace vantor
