/*
 * Appends JSON text to one string while a single flag, first_, tells whether the next value needs
 * a comma. Each value calls separate before writing itself; opening a container or writing a key
 * sets the flag, and closing a container clears it. The nesting is not checked, so callers must
 * pair their begins and ends and follow each key with one value.
 */
#include <charconv>
#include "app/cli/json_writer.h"

#include <cmath>
#include <cstdio>

namespace vantor::cli {

namespace {

// The length of the valid UTF-8 sequence starting at text[i], or 0.
size_t utf8Length(std::string_view text, size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of the text does not count as valid, and this test keeps the
    // reads below inside the text.
    if (n == 0 || i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) || (b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90))
        return 0;  // overlong, surrogate or beyond U+10FFFF
    return n;
}

} // namespace

template <typename Float>
void JsonWriter::appendShortest(Float v) {
    separate();
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    char buffer[32];
    // Without a precision, to_chars gives the shortest text for the type it is handed, so a float
    // 0.1 is written as 0.1; widened to double first it would be 0.10000000149011612. It writes no
    // terminating zero, hence the append up to written.ptr.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
    out_.append(buffer, written.ptr);
}

void JsonWriter::separate() {
    if (!first_) out_ += ',';
    first_ = false;
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    // The container just closed is itself a value of the level around it, so the next sibling
    // needs a comma. This is why one flag does without a stack of levels.
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    // Written as a string value, the name gets its comma and its escapes in the same way as text.
    value(name);
    out_ += ':';
    first_ = true;  // the value follows without a comma
    return *this;
}

JsonWriter& JsonWriter::value(int64_t v) {
    separate();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::value(bool v) {
    separate();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(double v) {
    appendShortest(v);
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::value(float v) {
    appendShortest(v);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    out_ += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char escape[8];
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += static_cast<char>(c);
        } else if (c == '\n') {
            out_ += "\\n";
        } else if (c == '\r') {
            out_ += "\\r";
        } else if (c == '\t') {
            out_ += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out_ += escape;
        } else if (c >= 0x80) {
            // A valid sequence is copied whole and skipped by its length: C3 A9 passes as two
            // bytes and i moves on by 2.
            if (const size_t n = utf8Length(text, i)) {
                out_.append(text.substr(i, n));
                i += n;
                continue;
            }
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out_ += escape;
        } else {
            out_ += static_cast<char>(c);
        }
        ++i;
    }
    out_ += '"';
    return *this;
}

} // namespace vantor::cli
