/*
 * Checks that pattern text and pattern cells convert into each other without loss. cellText prints
 * one cell and patternText a whole pattern; readPatternText parses text into a PatternRows, and
 * writePatternRows copies those rows into a song. Parsing is handed only a track count and no
 * song, so refused text has changed no pattern. A refusal is reported through PatternTextError,
 * whose line and column both count from 1.
 */
#include <gtest/gtest.h>

#include <random>

#include "editor/pattern/pattern_text.h"
#include "engine/song/song.h"
#include "support/test_song.h"

using namespace vantor;

namespace {

// Every value of every byte appears in some cell: notes of each kind, tweaks, the unnamed notes,
// empty and full instrument, machine, command and parameter bytes.
void fillEveryKind(Song& song, int32_t pattern, uint32_t seed) {
    std::mt19937 random(seed);
    const int32_t lines = song.patternLines[pattern];
    for (int32_t l = 0; l < lines; ++l)
        for (int32_t t = 0; t < song.tracks; ++t) {
            // n numbers the cells row by row, so the first 256 cells take the notes 0 to 255 in
            // turn and later ones a random note. A pattern of 16 tracks by 64 lines has 1024 cells
            // and meets them all; 4 by 1 gets only notes 0 to 3. Instrument and machine are set to
            // 255, the empty value, in about a third of the cells, as chance alone would rarely
            // give it.
            const uint32_t n = static_cast<uint32_t>(l * song.tracks + t);
            song.cell(pattern, l, t) = {static_cast<uint8_t>(n < 256 ? n : random()),
                                        static_cast<uint8_t>(random() % 3 == 0 ? 255 : random()),
                                        static_cast<uint8_t>(random() % 3 == 0 ? 255 : random()),
                                        static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
        }
}

} // namespace

TEST(PatternText, CellsReadAsTheEditorShowsThem) {
    // Named notes are octave * 12 + semitone: 48 is C-4 and 119, which is 9 * 12 + 11, is B-9. A
    // value without a name is printed in hexadecimal, so 200 reads ?C8.
    const struct {
        PatternEntry cell;
        const char* text;
    } cases[] = {
        {{}, "--- .. .. 00 00"},
        {{48, 1, 0, 0x0C, 0x40}, "C-4 01 00 0C 40"},
        {{119, 0xFE, 0x3F, 0xFF, 0xFF}, "B-9 FE 3F FF FF"},
        {{NOTE_OFF, 255, 2, 0, 0}, "off .. 02 00 00"},
        {{NOTE_TWEAK, 3, 0, 0x12, 0x34}, "twk 03 00 12 34"},
        {{NOTE_TWEAK_EFFECT, 5, 1, 0, 0x80}, "twf 05 01 00 80"},
        {{200, 255, 255, 0, 0}, "?C8 .. .. 00 00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellText(c.cell), c.text);
        PatternRows rows;
        PatternTextError error;
        ASSERT_TRUE(readPatternText(std::string("0 | ") + c.text, 4, rows, error)) << error.text();
        EXPECT_EQ(rows.at(0, 0), c.cell) << c.text;
    }
}

TEST(PatternText, PrintThenSetChangesNoByteOnEveryShapeOfPattern) {
    const struct {
        int32_t tracks;
        int32_t lines;
    } shapes[] = {{4, 1}, {16, 64}, {32, 128}, {7, 3}};
    for (const auto& shape : shapes) {
        test::SongFixture f;
        Song& song = *f.song;
        song.tracks = shape.tracks;
        song.patternLines[2] = shape.lines;
        fillEveryKind(song, 2, static_cast<uint32_t>(shape.tracks * 1000 + shape.lines));
        // Cells outside the pattern's lines and tracks are kept as they are.
        song.cell(2, 127, 31) = {1, 2, 3, 4, 5};
        // The copy spans the pattern's whole storage, not just the shape's lines and tracks, so
        // the comparison below also catches a write outside the printed area.
        std::vector<PatternEntry> before(&song.cell(2, 0, 0), &song.cell(2, 0, 0) + Song::PATTERN_CELLS);

        const std::string text = patternText(song, 2);
        PatternRows rows;
        PatternTextError error;
        ASSERT_TRUE(readPatternText(text, song.tracks, rows, error)) << error.text();
        EXPECT_EQ(rows.lines, shape.lines);
        writePatternRows(song, 2, rows, rows.lines);
        EXPECT_EQ(song.patternLines[2], shape.lines);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), &song.cell(2, 0, 0))) << shape.tracks << "x" << shape.lines;
        EXPECT_EQ(patternText(song, 2), text);
    }
}

TEST(PatternText, ShortLinesLowerCaseAndALongerPattern) {
    test::SongFixture f;
    Song& song = *f.song;
    song.cell(0, 5, 0) = {60, 1, 1, 1, 1};
    PatternRows rows;
    PatternTextError error;
    ASSERT_TRUE(readPatternText("  0 | c#4 0a .. 0c 4f\r\n1|OFF .. 00 00 00\n\n\n", 16, rows, error)) << error.text();
    ASSERT_EQ(rows.lines, 2);
    EXPECT_EQ(rows.at(0, 0), (PatternEntry{49, 10, 255, 12, 0x4F}));
    EXPECT_EQ(rows.at(1, 0), (PatternEntry{NOTE_OFF, 255, 0, 0, 0}));
    EXPECT_EQ(rows.at(0, 1), PatternEntry{}) << "missing cells are empty";
    writePatternRows(song, 0, rows, 8);
    EXPECT_EQ(song.patternLines[0], 8);
    EXPECT_EQ(song.cell(0, 5, 0), PatternEntry{}) << "lines past the text are emptied";
}

TEST(PatternText, DamagedTextIsNamedByLineAndColumn) {
    const std::string full = "0 | C-4 01 00 00 00 | --- .. .. 00 00 | --- .. .. 00 00 | --- .. .. 00 00";
    // A std::string and not a char pointer, because the last case holds a NUL that would otherwise
    // end the text early.
    const struct {
        std::string text;
        int32_t line;
        int32_t column;
        const char* words;
    } cases[] = {
        {"1 | C-4 01 00 00 00", 1, 1, "line number 0"},
        {"0 | C-4 01 00 00 00\n0 | C-4 01 00 00 00", 2, 1, "line number 1"},
        {"0 | C-4 01 00 00 00\n\n2 | C-4 01 00 00 00", 2, 1, "found nothing"},
        {"0 | H-4 01 00 00 00", 1, 5, "expected a note"},
        {"0 | E#4 01 00 00 00", 1, 5, "expected a note"},
        {"0 | ?30 01 00 00 00", 1, 5, "expected a note"},  // C-4 has a name
        {"0 | C-4 1 00 00 00", 1, 9, "instrument"},
        {"0 | C-4 01 0G 00 00", 1, 12, "machine"},
        {"0 | C-4 01 00 .. 00", 1, 15, "command"},
        {"0 | C-4 01 00 00", 1, 17, "parameter"},
        {"0 | C-4 01 00 00 00 00", 1, 21, "\"|\""},
        {full + " | --- .. .. 00 00", 1, int32_t(full.size()) + 4, "more cells than the song's 4 tracks"},
        {"0 C-4 01 00 00 00", 1, 3, "\"|\""},
        {std::string("0 | C-4 01\0 00 00 00", 20), 1, 11, "NUL"},
    };
    for (const auto& c : cases) {
        PatternRows rows;
        PatternTextError error;
        EXPECT_FALSE(readPatternText(c.text, 4, rows, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << ": " << error.text();
        EXPECT_EQ(error.column, c.column) << c.text << ": " << error.text();
        EXPECT_NE(error.message.find(c.words), std::string::npos) << error.text();
    }
    std::string tooLong;
    // The loop includes MAX_LINES itself and so makes one line too many; the error names that
    // extra line.
    for (int l = 0; l <= MAX_LINES; ++l) tooLong += std::to_string(l) + " | C-4 01 00 00 00\n";
    PatternRows rows;
    PatternTextError error;
    EXPECT_FALSE(readPatternText(tooLong, 4, rows, error));
    EXPECT_EQ(error.line, MAX_LINES + 1);
}
