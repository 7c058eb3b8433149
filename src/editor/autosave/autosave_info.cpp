/*
 * Converts the notes beside an autosaved song to and from text lines. Escaping leaves no raw line
 * break inside a value, so the parser can cut the text into lines first and undo the escapes
 * afterwards.
 */
#include "editor/autosave/autosave_info.h"

namespace vantor {

namespace {

void appendLine(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    for (char c : value) {
        // Without this case, a backslash followed by the letter n in a name would read back as a
        // line break.
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    out += '\n';
}

std::string unescape(std::string_view value) {
    std::string out;
    // The limit counts decoded bytes, so an escape pair uses up one.
    for (size_t i = 0; i < value.size() && out.size() < MAX_INFO_VALUE; ++i) {
        char c = value[i];
        // A doubled backslash gives one through the last case, as an unknown escape gives its
        // second character. A lone backslash at the end is kept.
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            c = next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        out += c;
    }
    return out;
}

} // namespace

std::string formatAutosaveInfo(const AutosaveInfo& info) {
    std::string out;
    appendLine(out, "fileName", info.fileName);
    appendLine(out, "directory", info.directory);
    appendLine(out, "hasFile", info.hasFile ? "1" : "0");
    appendLine(out, "title", info.title);
    appendLine(out, "declined", info.declined ? "1" : "0");
    return out;
}

// Fields whose key does not appear keep the caller's values, and the last of repeated keys wins.
bool parseAutosaveInfo(std::string_view text, AutosaveInfo& info) {
    if (text.size() > MAX_INFO_TEXT) return false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The first '=' divides the line, so "title=a=b" gives the title "a=b".
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string value = unescape(line.substr(equals + 1));
        if (key == "fileName") info.fileName = value;
        else if (key == "directory") info.directory = value;
        else if (key == "hasFile") info.hasFile = value == "1";
        else if (key == "title") info.title = value;
        else if (key == "declined") info.declined = value == "1";
    }
    return true;
}

} // namespace vantor
