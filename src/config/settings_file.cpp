/*
 * Turns settings into text and back, and keeps that text in a file. Constructing a FileSettings
 * parses the file into the section map inherited from MemorySettings; commit later formats that
 * whole map and writes it out. One naming rule serves both directions, so an entry whose key or
 * name would not fit its line is left out on writing. Comments and lines skipped while loading
 * never enter the map, so the next commit drops them from the file.
 */
#include "config/settings_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include "engine/disk/file_stream.h"

namespace vantor {

namespace {

// The carriage return is stripped at the end so that files with CRLF line ends parse alike.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Eight hex digits fill 32 bits exactly, so the length limit keeps the shift from losing digits.
// "1f" gives 1, then 1 * 16 + 15 = 31. On failure the target is left as it was.
bool parseNumber(std::string_view s, uint32_t& number) {
    if (s.empty() || s.size() > 8) return false;
    uint32_t n = 0;
    for (char c : s) {
        const int d = hexDigit(c);
        if (d < 0) return false;
        n = n << 4 | static_cast<uint32_t>(d);
    }
    number = n;
    return true;
}

// Takes pairs of digits parted by single commas: "01,ff" gives the bytes 1 and 255. Empty text is
// a valid empty list, as the formatter writes one, but a trailing comma fails because a pair must
// follow it.
bool parseBytes(std::string_view s, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (s.empty()) return true;
    for (;;) {
        if (s.size() < 2) return false;
        const int hi = hexDigit(s[0]), lo = hexDigit(s[1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
        s.remove_prefix(2);
        if (s.empty()) return true;
        if (s[0] != ',') return false;
        s.remove_prefix(1);
    }
}

bool parseQuoted(std::string_view s, std::string& text) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    s = s.substr(1, s.size() - 2);
    text.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A bare quote inside the outer pair means the text was not escaped properly, so the whole
        // value is refused.
        if (c == '"' || c == '\0') return false;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i >= s.size()) return false;
        switch (s[i]) {
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case 'x': {
            // Both digits must lie inside the quotes. In \x1b, i stands on the x, the digits give
            // 1 * 16 + 11 = 27, and i then moves past them.
            if (i + 2 >= s.size()) return false;
            const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
            if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
            text += static_cast<char>(hi << 4 | lo);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

bool parseValue(std::string_view s, SettingValue& value) {
    // The prefix decides the type; anything without one must be quoted text. substr shortens
    // itself on a short value, so no length test is needed.
    if (s.substr(0, 6) == "dword:") {
        value.type = SettingValue::Type::Number;
        return parseNumber(s.substr(6), value.number);
    }
    if (s.substr(0, 4) == "hex:") {
        value.type = SettingValue::Type::Binary;
        return parseBytes(s.substr(4), value.bytes);
    }
    value.type = SettingValue::Type::Text;
    return parseQuoted(s, value.text);
}

// Key paths and names that a line can carry unchanged.
bool representable(std::string_view s, bool isName) {
    if (s.empty() || s != trim(s)) return false;
    // As the first character of a line these would make the parser take the name for a header or a
    // comment.
    if (isName && (s[0] == '[' || s[0] == '#' || s[0] == ';')) return false;
    for (char c : s) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8, would otherwise
        // be negative and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        if (isName ? c == '=' : c == ']') return false;
    }
    return true;
}

void appendQuoted(std::string& out, std::string_view text) {
    static const char HEX[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            // Other control characters become two hex digits, so 0x1b is written as \x1b and a
            // value never breaks its line.
            if (u < 0x20 || u == 0x7f) {
                out += "\\x";
                out += HEX[u >> 4];
                out += HEX[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace

void parseSettingsText(std::string_view text, SettingsSections& sections) {
    SettingsSection* section = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // Cleared before the header is checked, so the values below a malformed header are
            // skipped and do not land in the section before it.
            section = nullptr;
            const std::string_view key = line.substr(1, line.size() - 1);
            if (line.size() > 2 && line.back() == ']' && representable(key.substr(0, key.size() - 1), false))
                section = &sections[std::string(key.substr(0, key.size() - 1))];
            continue;
        }
        const size_t equals = line.find('=');
        if (!section || equals == std::string_view::npos) continue;
        const std::string_view name = trim(line.substr(0, equals));
        // Made anew for each line, because parseValue may fill it partly before failing. A failed
        // line leaves an earlier value of the same name alone; among valid repeats the last one
        // wins.
        SettingValue value;
        if (representable(name, true) && parseValue(trim(line.substr(equals + 1)), value))
            section->insert_or_assign(std::string(name), std::move(value));
    }
}

std::string formatSettingsText(const SettingsSections& sections) {
    static const char HEX[] = "0123456789abcdef";
    std::string out = "# Vantor settings\n";
    for (const auto& [key, values] : sections) {
        if (!representable(key, false)) continue;
        out += '\n';
        out += '[';
        out += key;
        out += "]\n";
        for (const auto& [name, v] : values) {
            if (!representable(name, true)) continue;
            out += name;
            out += '=';
            switch (v.type) {
            case SettingValue::Type::Number:
                out += "dword:";
                // Goes from the highest four bits to the lowest, always giving eight digits: 255
                // becomes 000000ff.
                for (int shift = 28; shift >= 0; shift -= 4) out += HEX[(v.number >> shift) & 15];
                break;
            case SettingValue::Type::Binary:
                out += "hex:";
                for (size_t i = 0; i < v.bytes.size(); ++i) {
                    if (i) out += ',';
                    out += HEX[v.bytes[i] >> 4];
                    out += HEX[v.bytes[i] & 15];
                }
                break;
            case SettingValue::Type::Text: appendQuoted(out, v.text); break;
            }
            out += '\n';
        }
    }
    return out;
}

std::string defaultSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config) {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    return base + "/Zarvo/Vantor.conf";
}

FileSettings::FileSettings(std::string path) : path_(std::move(path)) {
    // The parser copies what it keeps into the map, so these bytes need to live only as long as
    // the constructor.
    std::vector<uint8_t> bytes;
    if (!path_.empty() && readWholeFile(path_, bytes, MAX_FILE_BYTES))
        parseSettingsText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), sections());
}

namespace {
// Creates every missing directory on the way to the file.
bool makeParentDirectories(const std::string& path) {
    // The search starts after the first character so that a leading slash is not taken for an
    // empty directory name. For /a/b/c.conf it handles /a and then /a/b; the file name itself has
    // no slash after it and is never made a directory.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        struct stat st {};
        if (stat(dir.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
        } else if (mkdir(dir.c_str(), 0700) != 0) {
            return false;
        }
    }
    return true;
}
} // namespace

bool FileSettings::commit() {
    // These tests come before the file is created, so a failure here leaves an existing settings
    // file as it was.
    if (failCommits || path_.empty() || !makeParentDirectories(path_)) return false;
    const std::string text = formatSettingsText(sections());
    FileStream file;
    if (!file.create(path_)) return false;
    if (!file.write(text.data(), text.size())) {
        file.abandon();
        return false;
    }
    return file.close();
}

} // namespace vantor
