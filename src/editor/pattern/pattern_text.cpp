/*
 * Converts patterns to plain text and back. Writing builds each row from cellText; reading goes
 * from readPatternText through readRow and readCell, with a LineReader per line that remembers
 * where the last token began so that errors carry a column. Parsed rows land in a PatternRows,
 * apart from the song, and writePatternRows copies them in as a separate step, so a text that
 * fails to read leaves the song as it was. The first error ends the reading.
 */
#include "editor/pattern/pattern_text.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "editor/note_text.h"
#include "engine/song/song.h"

namespace vantor {

namespace {

constexpr std::string_view CELL_SEPARATOR = " | ";
constexpr char UNNAMED_NOTE_MARK = '?';

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Two hexadecimal digits, or ".." for 255 where `dots` allows it; -1 for anything else.
int byteValue(std::string_view token, bool dots) {
    if (token.size() != 2) return -1;
    // Without `dots`, ".." falls through to hexValue and is refused. "0C" gives 0 * 16 + 12 = 12.
    if (dots && token == "..") return 255;
    const int high = hexValue(token[0]);
    const int low = hexValue(token[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The note a token names, or -1.
int noteValue(std::string_view token) {
    if (token.size() != 3) return -1;
    if (token[0] == UNNAMED_NOTE_MARK) {
        const int v = byteValue(token.substr(1), false);
        // The "?" form is accepted only for values that have no name, so "?7B" gives 123 while
        // "?30", which is C-4, is refused.
        return v >= 0 && noteText(static_cast<uint8_t>(v)).empty() ? v : -1;
    }
    for (const uint8_t special : {NOTE_OFF, NOTE_TWEAK, NOTE_TWEAK_EFFECT, NOTE_EMPTY})
        if (sameLetters(token, noteText(special))) return special;
    if (token[2] < '0' || token[2] > '9') return -1;
    const std::string pitch{upper(token[0]), token[1]};
    // The names of notes 0 to 11 serve as the pitch table, compared by their first two characters:
    // "c-4" matches semitone 0 and gives 4 * 12 + 0 = 48.
    for (int semitone = 0; semitone < 12; ++semitone)
        if (noteText(static_cast<uint8_t>(semitone)).compare(0, 2, pitch) == 0) return (token[2] - '0') * 12 + semitone;
    return -1;
}

// Walks one line of text token by token, keeping the column of each.
class LineReader {
public:
    LineReader(std::string_view text, int32_t lineNumber) : text_(text), line_(lineNumber) {}

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    bool atEnd() {
        skipBlanks();
        return at_ >= text_.size();
    }
    bool take(char c) {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // The next run of characters up to a blank or a '|'.
    std::string_view token() {
        // The token is empty when a '|' or the end of the line comes next; the value checks then
        // reject it and quoted() reports "nothing".
        skipBlanks();
        start_ = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t' && text_[at_] != '|') ++at_;
        return text_.substr(start_, at_ - start_);
    }
    // An error at the start of the last token (or where reading stands when `here`).
    bool fail(PatternTextError& error, std::string message, bool here = false) const {
        // The column counts bytes, not characters. The false result lets a caller report and
        // return in one statement.
        error.line = line_;
        error.column = static_cast<int32_t>(here ? at_ : start_) + 1;
        error.message = std::move(message);
        return false;
    }

private:
    std::string_view text_;
    int32_t line_;
    size_t at_ = 0;
    size_t start_ = 0;
};

std::string quoted(std::string_view token) {
    if (token.empty()) return "nothing";
    std::string text(1, '"');
    text.append(token.substr(0, 16));
    if (token.size() > 16) text.append("...");
    text.push_back('"');
    return text;
}

bool readCell(LineReader& reader, PatternEntry& cell, PatternTextError& error) {
    const std::string_view note = reader.token();
    const int n = noteValue(note);
    if (n < 0)
        return reader.fail(error, "expected a note (C-0..B-9, off, twk, twf, --- or ?XX), found " + quoted(note));
    cell.note = static_cast<uint8_t>(n);
    static constexpr const char* FIELDS[4] = {"instrument", "machine", "command", "parameter"};
    uint8_t* bytes[4] = {&cell.instrument, &cell.machine, &cell.command, &cell.parameter};
    for (int f = 0; f < 4; ++f) {
        const std::string_view token = reader.token();
        // Only instrument and machine have a notation for none, stored as 255; command and
        // parameter need digits. cellText writes the same split.
        const bool dots = f < 2;
        const int v = byteValue(token, dots);
        if (v < 0)
            return reader.fail(error, std::string("expected the ") + FIELDS[f] + " as two hexadecimal digits" +
                                          (dots ? " or \"..\"" : "") + ", found " + quoted(token));
        *bytes[f] = static_cast<uint8_t>(v);
    }
    return true;
}

bool readRow(std::string_view text, int32_t row, PatternRows& out, PatternTextError& error) {
    LineReader reader(text, row + 1);
    const std::string_view number = reader.token();
    const std::string expected = std::to_string(row);
    // Compared as text, so "3" fits row 3 but "03" does not. A blank line between rows fails here
    // too, as its number is missing.
    if (number != expected)
        return reader.fail(error, "expected the line number " + expected + ", found " + quoted(number));
    PatternEntry* cells = out.cells.data() + size_t(row) * size_t(out.tracks);
    int32_t track = 0;
    while (!reader.atEnd()) {
        if (!reader.take('|')) {
            // Read only to move the error position onto the offending text.
            reader.token();
            return reader.fail(error, "expected \"|\" before the next cell");
        }
        // Must come before readCell, which would otherwise write into the next row's cells or past
        // the buffer. No token has been read since the '|', hence the error at the reading
        // position.
        if (track == out.tracks) {
            reader.skipBlanks();
            return reader.fail(error, "more cells than the song's " + std::to_string(out.tracks) + " tracks", true);
        }
        if (!readCell(reader, cells[track], error)) return false;
        ++track;
    }
    return true;
}

} // namespace

std::string cellText(const PatternEntry& cell) {
    std::string text;
    // Three characters of note, then four fields of a blank and two digits: 3 + 4 * 3 = 15.
    text.reserve(15);
    const std::string note = noteText(cell.note);
    if (note.empty()) {
        text.push_back(UNNAMED_NOTE_MARK);
        text.append(hexByteText(cell.note, false));
    } else {
        text.append(note);
    }
    const uint8_t fields[4] = {cell.instrument, cell.machine, cell.command, cell.parameter};
    for (int f = 0; f < 4; ++f) {
        text.push_back(' ');
        text.append(hexByteText(fields[f], f < 2));
    }
    return text;
}

std::string patternText(const Song& song, int32_t pattern) {
    const int32_t lines = std::clamp(song.patternLines[pattern], 1, MAX_LINES);
    const int32_t tracks = std::clamp<int32_t>(song.tracks, MIN_TRACKS, MAX_TRACKS);
    std::string text;
    // A row takes 3 characters of number, 18 per track (separator 3, cell 15) and a newline. With
    // 4 tracks that is 76, within the 77 reserved.
    text.reserve(size_t(lines) * (4 + size_t(tracks) * 18 + 1));
    for (int32_t l = 0; l < lines; ++l) {
        char number[8];
        std::snprintf(number, sizeof number, "%3d", l);
        text += number;
        for (int32_t t = 0; t < tracks; ++t) {
            text += CELL_SEPARATOR;
            text += cellText(song.cell(pattern, l, t));
        }
        text += '\n';
    }
    return text;
}

std::string PatternTextError::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

bool readPatternText(std::string_view text, int32_t tracks, PatternRows& out, PatternTextError& error) {
    out.tracks = std::clamp<int32_t>(tracks, MIN_TRACKS, MAX_TRACKS);
    out.lines = 0;
    // Sized for the longest pattern at once so that readRow can address cells by row number. Cells
    // that a row does not give stay empty.
    out.cells.assign(size_t(MAX_LINES) * size_t(out.tracks), PatternEntry{});
    // Empty lines at the end are not rows.
    size_t end = text.size();
    // A text of nothing but blanks ends as zero rows and still succeeds.
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    text = text.substr(0, end);
    size_t start = 0;
    int32_t row = 0;
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        std::string_view line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Must come before readRow, because row MAX_LINES would lie past the end of out.cells.
        if (row == MAX_LINES) {
            error = {row + 1, 1, "a pattern holds at most " + std::to_string(MAX_LINES) + " lines"};
            return false;
        }
        if (line.find('\0') != std::string_view::npos) {
            error = {row + 1, static_cast<int32_t>(line.find('\0')) + 1, "a NUL byte"};
            return false;
        }
        if (!readRow(line, row, out, error)) return false;
        ++row;
        start = stop + 1;
    }
    out.lines = row;
    out.cells.resize(size_t(row) * size_t(out.tracks));
    return true;
}

void writePatternRows(Song& song, int32_t pattern, const PatternRows& rows, int32_t length) {
    // 16 rows with length 8 give 16 lines; no rows with length 0 still give 1.
    length = std::clamp(std::max(length, rows.lines), 1, MAX_LINES);
    const int32_t tracks = std::min(rows.tracks, MAX_TRACKS);
    // Cells and length change under one hold of the lock, so no other holder meets a half-written
    // pattern.
    std::lock_guard guard(song.songLock);
    for (int32_t l = 0; l < length; ++l)
        for (int32_t t = 0; t < tracks; ++t) song.cell(pattern, l, t) = l < rows.lines ? rows.at(l, t) : PatternEntry{};
    song.patternLines[pattern] = length;
}

} // namespace vantor
