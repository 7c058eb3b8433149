/*
 * Prints a pattern as text, or replaces it from such a text. Printing opens the song, formats the
 * pattern and writes it out. Setting reads the whole text into memory first, opens the song,
 * parses the text into rows and checks their number, and only then changes the song and saves it.
 * An error on the way returns before the save, so the song file stays as it was.
 */
#include <cstdio>
#include <iterator>
#include <vector>

#include "app/cli/cli_command.h"
#include "app/cli/edited_song.h"
#include "app/cli/missing_plugins.h"
#include "editor/pattern/pattern_text.h"
#include "engine/disk/file_stream.h"
#include "engine/disk/safe_file.h"
#include "engine/song/song.h"

namespace vantor::cli {

namespace {

// Far more than the longest pattern's text (128 lines of 32 cells).
constexpr size_t MAX_TEXT_BYTES = size_t(1) << 20;

// Fills `text` from a file, or from standard input for "-". On false the error has been reported
// and `text` may hold a part of the input.
bool readText(const std::string& source, std::string& text) {
    if (source == "-") {
        char buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
            text.append(buffer, n);
            // A pipe does not tell its size beforehand, so the limit is checked after each block;
            // `text` can pass it by at most one buffer of 65536 bytes.
            if (text.size() > MAX_TEXT_BYTES) {
                reportError("the pattern text on standard input is larger than a pattern's text can be");
                return false;
            }
        }
        // fread returns 0 at the end of the input and on an error alike. Without this check a
        // broken read would pass for a shorter text and could replace the pattern with a part of
        // it.
        if (std::ferror(stdin)) {
            reportError("cannot read standard input");
            return false;
        }
        return true;
    }
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!readWholeFile(source, bytes, MAX_TEXT_BYTES, &error)) {
        reportError("cannot read " + source + ": " + fileErrorText(error));
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

int runPattern(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(PATTERN_COMMAND, args, {"--set", "--lines"}, 2, a, {ALLOW_MISSING})) return EXIT_USAGE;
    int32_t pattern = 0;
    if (!parsePatternNumber(a.positional[1], pattern)) return EXIT_USAGE;
    int64_t lines = 0;
    // 0 is refused here, so further down `lines` == 0 can only mean that the option was not given.
    if (a.options.count("--lines") && (!parseNumber(a.options["--lines"], lines) || lines < 1 || lines > MAX_LINES)) {
        reportError("--lines must be 1.." + std::to_string(MAX_LINES));
        return EXIT_USAGE;
    }
    const bool setting = a.options.count("--set") > 0;
    if (!setting && lines > 0) {
        reportError("--lines goes with --set");
        return EXIT_USAGE;
    }
    std::string text;
    // Read before the song is opened: otherwise this command would hold the song while it waits
    // for input, and a command feeding the pipe from the same song could be kept waiting for it.
    if (setting && !readText(a.options["--set"], text)) return EXIT_FAILED;

    EditedSong edited;
    if (const int status = edited.open(a.positional[0], !setting || a.has(ALLOW_MISSING)); status != EXIT_OK)
        return status;
    Song& song = edited.song();
    if (!setting) {
        const std::string shown = patternText(song, pattern);
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
    }

    PatternRows rows;
    PatternTextError error;
    const std::string source = a.options["--set"] == "-" ? "standard input" : a.options["--set"];
    // Parsing needs the song's track count, so it has to come after the open.
    if (!readPatternText(text, song.tracks, rows, error)) {
        reportError(source + ": " + error.text() + "; the song was left as it was");
        return EXIT_FAILED;
    }
    if (lines > 0 && rows.lines > lines) {
        reportError(source + " holds " + std::to_string(rows.lines) + " lines, more than --lines " +
                    std::to_string(lines) + "; the song was left as it was");
        return EXIT_FAILED;
    }
    if (lines == 0 && rows.lines == 0) {
        reportError(source + " holds no lines; give --lines N for an empty pattern of N lines");
        return EXIT_FAILED;
    }
    // The song file keeps patterns only up to the highest one in the sequence. One beyond that
    // would be lost in the save, so it is refused before the song is changed.
    if (!patternIsKept(song, pattern)) return EXIT_FAILED;
    const auto length = static_cast<int32_t>(lines > 0 ? lines : rows.lines);
    writePatternRows(song, pattern, rows, length);
    if (!edited.save()) return EXIT_FAILED;
    std::printf("Pattern %d: %d lines\n", pattern, length);
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand PATTERN_COMMAND{
    "pattern", "SONG.vnt PATTERN [--set FILE|-] [--lines N] [--allow-missing]",
    "Print a pattern as text in the pattern editor's notation, or replace it from such a text.",
    "One line of text a line of the pattern: its number, then for each track \" | \" and the cell as the\n"
    "editor shows it: note (C-0..B-9, off, twk, twf, --- for none), instrument and machine (two\n"
    "hexadecimal digits, .. for none), command and parameter (two digits each). A note value without a\n"
    "name is written ?XX. A line may give fewer cells than the song has tracks; the rest are empty.\n"
    "--set FILE (- for standard input) reads such a text back exactly, so printing then setting changes\n"
    "nothing: the pattern becomes as many lines long as the text has, or --lines N (the lines past the\n"
    "text empty). Any error is named with its line and column and leaves the song as it was. The song\n"
    "file keeps the patterns up to the highest one the sequence names, so put a new pattern in the\n"
    "sequence first. PATTERN is numbered 0..127.\n"
    "Another command changing the same song is waited for up to 3 s; after that the song is left as it was.\n"
    "A song that needs a missing plug-in is left as it was (exit status 3) unless --allow-missing; its\n"
    "missing machines are saved as they were stored. Printing waits for such a command too and needs no --allow-missing.",
    runPattern};

} // namespace vantor::cli
