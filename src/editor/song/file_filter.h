#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// One entry of a file dialog's filter: the name shown and the patterns it matches.
struct FileFilterEntry {
    std::string name;
    std::vector<std::string> patterns;
};

// Reads a filter in the system's form, "Name|pattern;pattern|Name|pattern||": pairs of a name and
// ';'-separated patterns. A name without patterns ends the list.
std::vector<FileFilterEntry> parseFileFilter(std::string_view filter);

// The entries as Qt's file dialogs write them, "Name (pattern pattern)". A pattern list shown in the
// name ("Wav Files (*.wav)") is not shown twice, and "*.*", which means every file here, becomes "*".
std::vector<std::string> qtFilterList(std::string_view filter);

} // namespace vantor
