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

// The text of a fixed field, up to its terminator or its end.
template <size_t N>
std::string_view textOf(const char (&field)[N]) {
    const void* nul = std::memchr(field, 0, N);
    return std::string_view(field, nul ? static_cast<const char*>(nul) - field : N);
}

} // namespace vantor
