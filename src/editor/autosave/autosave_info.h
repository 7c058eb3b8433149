#pragma once
#include <string>
#include <string_view>

namespace vantor {

// What an autosave copy says about the song beside it: where the song's own file is, its title,
// and whether a start-up was already offered the copy and declined it.
struct AutosaveInfo {
    std::string fileName;   // "Untitled.vnt" for a song never saved
    std::string directory;  // the songs folder at the time
    bool hasFile = false;
    std::string title;
    bool declined = false;

    bool operator==(const AutosaveInfo&) const = default;
};

// One "key=value" line each, with backslashes and line breaks escaped.
std::string formatAutosaveInfo(const AutosaveInfo& info);

// Reads what `formatAutosaveInfo` wrote. Unknown keys and lines are passed over, values are cut to
// MAX_INFO_VALUE bytes; false when the text is longer than MAX_INFO_TEXT.
bool parseAutosaveInfo(std::string_view text, AutosaveInfo& info);

constexpr size_t MAX_INFO_TEXT = 16384;  // more than the longest text it writes
constexpr size_t MAX_INFO_VALUE = 1024;

} // namespace vantor
