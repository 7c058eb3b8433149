#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

class Song;

// The values of the pattern properties dialog ("Pattern Properties").
struct PatternPropertiesForm {
    static constexpr int32_t NAME_LIMIT = 30;  // characters the "Name" edit takes
    std::string name;
    std::string lines;   // the "Lines" edit's text; its spin control ranges 1..128
    bool adapt = false;  // "Adapt Content to new size"
};

// The dialog's opening values: the last confirmed name and line count (the pattern's own length
// the first time).
PatternPropertiesForm openPatternProperties(Song& song, int32_t patternLines);
// The "Lines" text as a line count: read as a number (leading blanks and a sign allowed, reading
// stops at the first other character), 0 or less becomes 1, above 128 becomes 128.
int32_t patternLinesFromText(std::string_view text);
// OK: resizes and renames the pattern and remembers the values for the next opening. The caller
// holds the song lock.
void applyPatternProperties(Song& song, int32_t pattern, const PatternPropertiesForm& form);

} // namespace vantor
