#pragma once
#include <cstdint>
#include <string>

namespace vantor {

// The texts of a cell's fields as the pattern editor shows them.

// "C-0".."B-9" for 0..119, "off", "twk", "twf" for 120..122, "---" for an empty note; empty for any
// other value, which draws nothing.
std::string noteText(uint8_t note);

// Two upper-case hexadecimal digits; `dotsWhenEmpty` shows 255 as ".." (instrument and machine).
std::string hexByteText(uint8_t value, bool dotsWhenEmpty);

} // namespace vantor
