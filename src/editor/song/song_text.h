#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vantor {

// The song's text fields hold bytes: UTF-8 as this studio writes them, Latin-1 in older files.

// The bytes as UTF-8 for a window: valid UTF-8 as it is, anything else read as Latin-1; "\r\n"
// becomes "\n".
std::string displayText(std::string_view bytes);

// `text` (UTF-8) cut to at most `maxBytes` bytes without splitting a character.
std::string cutUtf8(std::string_view text, size_t maxBytes);

// The number of characters of UTF-8 text.
size_t utf8Length(std::string_view text);

} // namespace vantor
