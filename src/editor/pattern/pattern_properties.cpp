/*
 * Supplies the pattern properties dialog with its opening values and carries out its OK. The song
 * keeps the last line count and name: opening reads them and applying writes them back. Typed line
 * counts pass through patternLinesFromText, which turns whatever was typed into a usable length.
 */
#include "editor/pattern/pattern_properties.h"

#include <algorithm>
#include <cctype>

#include "engine/song/limits.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"

namespace vantor {

namespace {
// At most `limit` bytes of UTF-8 text, never ending inside a character.
std::string cutText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // text[end] is the first byte dropped, and the cut moves back while that is a continuation
    // byte. With limit 30, a two-byte character at bytes 29 and 30 is left out whole, giving 29
    // bytes.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}
} // namespace

PatternPropertiesForm openPatternProperties(Song& song, int32_t patternLines) {
    // -1 stands for no remembered count; opening alone already stores one.
    if (song.lastPatternLines == -1) song.lastPatternLines = patternLines;
    PatternPropertiesForm form;
    form.name = cutText(textOf(song.lastPatternName), PatternPropertiesForm::NAME_LIMIT);
    form.lines = std::to_string(song.lastPatternLines);
    return form;
}

int32_t patternLinesFromText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Text without digits leaves 0, which ends as 1; "999" is held at 129 and ends as 128.
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), MAX_LINES + 1);  // saturates past the range
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, 1, MAX_LINES));
}

void applyPatternProperties(Song& song, int32_t pattern, const PatternPropertiesForm& form) {
    const int32_t lines = patternLinesFromText(form.lines);
    const std::string name = cutText(form.name, PatternPropertiesForm::NAME_LIMIT);
    song.resizePattern(pattern, name.c_str(), lines, form.adapt);
    song.lastPatternLines = lines;
    setText(song.lastPatternName, name);
}

} // namespace vantor
