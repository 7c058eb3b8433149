/*
 * Converts a filter string from the '|' form to the list Qt's dialogs take. parseFileFilter cuts
 * the text into name and pattern pairs, and qtFilterList rebuilds each pair as one string in the
 * same order, so an entry's index is the same in both lists.
 */
#include "editor/song/file_filter.h"

namespace vantor {

namespace {

// Keeps empty parts, which parseFileFilter needs to see the end: "a||" gives "a" and two empty
// parts. The parts are views into text and live no longer than it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The name without a trailing " (...)".
std::string_view bareName(std::string_view name) {
    if (name.empty() || name.back() != ')') return name;
    const size_t open = name.rfind('(');
    if (open == std::string_view::npos) return name;
    std::string_view bare = name.substr(0, open);
    while (!bare.empty() && bare.back() == ' ') bare.remove_suffix(1);
    // A name that is nothing but a bracketed part is returned whole, so that the entry keeps a
    // name.
    return bare.empty() ? name : bare;
}

} // namespace

std::vector<FileFilterEntry> parseFileFilter(std::string_view filter) {
    std::vector<FileFilterEntry> entries;
    const std::vector<std::string_view> fields = split(filter, '|');
    // The bound drops a last name that has no pattern field after it.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty() || fields[i + 1].empty()) break;
        FileFilterEntry entry{std::string(fields[i]), {}};
        for (std::string_view pattern : split(fields[i + 1], ';'))
            if (!pattern.empty()) entry.patterns.emplace_back(pattern);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> qtFilterList(std::string_view filter) {
    std::vector<std::string> list;
    for (const FileFilterEntry& entry : parseFileFilter(filter)) {
        std::string text(bareName(entry.name));
        text += " (";
        for (size_t i = 0; i < entry.patterns.size(); ++i) {
            if (i) text += ' ';
            // "All Files (*.*)|*.*" thus ends up as "All Files (*)".
            text += entry.patterns[i] == "*.*" ? "*" : entry.patterns[i];
        }
        text += ')';
        list.push_back(std::move(text));
    }
    return list;
}

} // namespace vantor
