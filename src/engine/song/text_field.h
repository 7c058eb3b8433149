#pragma once
#include <cstddef>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace vantor {

// Copies text into a fixed NUL-terminated field of N bytes, cut to N - 1 characters, zero-filled.
template <size_t N>
void setText(char (&field)[N], std::string_view text) {
    const size_t end = std::min(text.find('\0'), text.size());
    const size_t n = std::min(end, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), n);
}

// The same, but a cut never splits a UTF-8 character: the cut moves back to the start of a character
// it would split. Text that is not UTF-8 is cut as setText cuts it.
template <size_t N>
void setTextWholeCharacters(char (&field)[N], std::string_view text) {
    size_t end = std::min(text.find('\0'), text.size());
    if (end > N - 1) {
        end = N - 1;
        size_t start = end;  // the first byte of the character the cut falls in
        while (start > 0 && end - start < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        const auto lead = static_cast<unsigned char>(text[start]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (start < end && lead >= 0xC0 && start + length > end) end = start;
    }
    setText(field, text.substr(0, end));
}

// The text of a fixed field, up to its terminator or its end.
template <size_t N>
std::string_view textOf(const char (&field)[N]) {
    const void* nul = std::memchr(field, 0, N);
    return std::string_view(field, nul ? static_cast<const char*>(nul) - field : N);
}

} // namespace vantor
