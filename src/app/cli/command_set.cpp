/*
 * Carries out the `set` command, which changes one field of a song and saves it. runSet checks the
 * arguments, opens the song as an EditedSong and hands the remaining words to setField, which
 * checks them and writes the field into the open song. A refusal ends the command before save() is
 * called. setField picks the exit status for a refusal, and runSet reads that status only then.
 */
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "app/cli/cli_command.h"
#include "app/cli/edited_song.h"
#include "app/cli/missing_plugins.h"
#include "editor/song/song_properties.h"
#include "editor/main_window/selectors.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/song_format.h"

namespace vantor::cli {

namespace {

// A pattern's name keeps its closing zero in the song.
constexpr size_t KEPT_PATTERN_NAME = sizeof Song::patternName[0] - 1;

// Both ends of each range are allowed. The help text of SET_COMMAND spells out the same numbers as
// plain text, so the two must change together.
constexpr int64_t MIN_BPM = 33, MAX_BPM = 999;
constexpr int64_t MIN_TICKS_PER_BEAT = 1, MAX_TICKS_PER_BEAT = 32;

// A title or name may arrive as several arguments: {"3", "Big", "Drop"} from index 1 gives "Big
// Drop". With `from` at the end of the list the result is empty.
std::string joined(const std::vector<std::string>& words, size_t from) {
    std::string text;
    for (size_t i = from; i < words.size(); ++i) text += (i > from ? " " : "") + words[i];
    return text;
}

// Counts bytes, not letters, so a UTF-8 text with accents reaches the limit with fewer characters.
// A text of exactly `bytes` passes.
bool fits(const std::string& field, const std::string& text, size_t bytes) {
    if (text.size() <= bytes) return true;
    reportError(field + " holds at most " + std::to_string(bytes) + " bytes in the song file; this one has " +
                std::to_string(text.size()));
    return false;
}

bool numberIn(const std::string& field, const std::string& text, int64_t low, int64_t high, int64_t& out) {
    if (parseNumber(text, out) && out >= low && out <= high) return true;
    reportError(field + " must be " + std::to_string(low) + ".." + std::to_string(high) + ", not \"" + text + "\"");
    return false;
}

// Changes the field; false (with a message) when the value is refused. `status` takes the usage
// status for a malformed value and the failure status for one the song cannot take.
bool setField(Song& song, const std::string& field, const std::vector<std::string>& values, bool adapt, int& status) {
    // Holds for each refusal until a pattern's arguments are known to be well formed. It is not
    // reset on success, so it means something only after false.
    status = EXIT_USAGE;
    const std::string text = joined(values, 0);
    SongProperties properties(song);
    if (field == "title" || field == "author" || field == "comments") {
        const size_t kept = field == "title" ? STORED_TITLE : field == "author" ? STORED_AUTHOR : STORED_COMMENTS;
        if (!fits(field, text, kept)) return false;
        if (field == "title") properties.setTitle(text);
        else if (field == "author") properties.setAuthor(text);
        else properties.setComments(text);
        return true;
    }
    int64_t n = 0;
    if (field == "bpm" || field == "ticks-per-beat" || field == "tracks") {
        if (values.size() != 1) {
            reportError(field + " takes one number");
            return false;
        }
        if (field == "bpm") {
            if (!numberIn(field, values[0], MIN_BPM, MAX_BPM, n)) return false;
            // setTempo takes tempo, ticks and output rate together, so the two that stay are
            // passed back with their current values.
            song.setTempo(static_cast<int32_t>(n), song.ticksPerBeat, song.outputRate());
        } else if (field == "ticks-per-beat") {
            if (!numberIn(field, values[0], MIN_TICKS_PER_BEAT, MAX_TICKS_PER_BEAT, n)) return false;
            song.setTempo(song.bpm, static_cast<int32_t>(n), song.outputRate());
        } else {
            if (!numberIn(field, values[0], MIN_TRACKS, MAX_TRACKS, n)) return false;
            // chooseTracks is given the count above the minimum: with a lowest count of 4, asking
            // for 16 tracks passes 12.
            chooseTracks(song, static_cast<int32_t>(n - MIN_TRACKS));
        }
        return true;
    }
    if (field == "sequence") {
        if (values.empty() || values.size() > size_t(MAX_SEQUENCE)) {
            reportError("sequence takes 1.." + std::to_string(MAX_SEQUENCE) + " pattern numbers");
            return false;
        }
        // The numbers are gathered here first, so a bad one late in the list refuses the command
        // with the play order still untouched. The size check above keeps the index inside the
        // array.
        uint8_t order[MAX_SEQUENCE];
        for (size_t i = 0; i < values.size(); ++i) {
            if (!numberIn("a pattern in the sequence", values[i], 0, MAX_PATTERNS - 1, n)) return false;
            order[i] = static_cast<uint8_t>(n);
        }
        // Entries past the new length stay: the file keeps the patterns they name.
        std::lock_guard guard(song.songLock);
        std::copy_n(order, values.size(), song.playOrder);
        song.playLength = static_cast<int32_t>(values.size());
        // A shorter sequence may end before the edit position: with 4 entries, position 9 becomes
        // 3. The list has at least one entry here, so the last index is 0 or more.
        song.editPosition = std::min<int32_t>(song.editPosition, song.playLength - 1);
        return true;
    }
    if (field == "pattern-name" || field == "pattern-lines") {
        int32_t pattern = 0;
        if (values.empty() || !parsePatternNumber(values[0], pattern)) {
            if (values.empty()) reportError(field + " takes a pattern number first");
            return false;
        }
        // Used only for pattern-name. A pattern number with nothing after it gives an empty text,
        // which passes the length check and goes on as the new name.
        const std::string name = joined(values, 1);
        const bool lines = field == "pattern-lines";
        if (lines) {
            if (values.size() != 2) {
                reportError("pattern-lines takes a pattern number and a count of lines");
                return false;
            }
            if (!numberIn("the lines of a pattern", values[1], 1, MAX_LINES, n)) return false;
        } else if (!fits("a pattern's name", name, KEPT_PATTERN_NAME)) {
            return false;
        }
        status = EXIT_FAILED;
        if (!patternIsKept(song, pattern)) return false;
        // A copy, so that resizePattern is not handed a pointer into the song's own name field.
        const std::string kept(textOf(song.patternName[pattern]));
        std::lock_guard guard(song.songLock);
        // resizePattern takes name and length together, so each case passes the pattern's present
        // value for the one that stays.
        if (lines) song.resizePattern(pattern, kept.c_str(), static_cast<int32_t>(n), adapt);
        else song.resizePattern(pattern, name.c_str(), song.patternLines[pattern], false);
        return true;
    }
    // An unknown field is noticed only here, after the song has been opened, so a song that fails
    // to open is reported before a misspelt field.
    reportError("unknown field \"" + field +
                "\": title, author, comments, bpm, ticks-per-beat, tracks, sequence, pattern-name or pattern-lines");
    return false;
}

int runSet(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(SET_COMMAND, args, {}, ANY_POSITIONAL, a, {"--adapt", ALLOW_MISSING})) return EXIT_USAGE;
    if (a.positional.size() < 3) {
        reportError(std::string("usage: vantor-cli set ") + SET_COMMAND.usage);
        return EXIT_USAGE;
    }
    const std::string& field = a.positional[1];
    if (a.has("--adapt") && field != "pattern-lines") {
        reportError("--adapt goes with pattern-lines");
        return EXIT_USAGE;
    }
    EditedSong edited;
    if (const int status = edited.open(a.positional[0], a.has(ALLOW_MISSING)); status != EXIT_OK) return status;
    const std::vector<std::string> values(a.positional.begin() + 2, a.positional.end());
    int status = EXIT_OK;
    if (!setField(edited.song(), field, values, a.has("--adapt"), status)) return status;
    return edited.save() ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand SET_COMMAND{
    "set", "SONG.vnt FIELD VALUE... [--adapt] [--allow-missing]",
    "Change one field of a song and save it.",
    "Fields: title, author (32 bytes at most), comments (128 bytes; several words are joined with\n"
    "spaces), bpm (33..999), ticks-per-beat (1..32), tracks (4..32), sequence P... (the play order as\n"
    "1..128 pattern numbers 0..127), pattern-name P NAME (31 bytes), pattern-lines P N (1..128; the\n"
    "added lines empty, or with --adapt the content stretched or squeezed to the new length as the\n"
    "pattern properties dialog does). The song file keeps the patterns up to the highest one the\n"
    "sequence names, so a pattern's name or length can be set only for those.\n"
    "Another command changing the same song is waited for up to 3 s; after that the song is left as it was.\n"
    "A song that needs a missing plug-in is left as it was (exit status 3) unless --allow-missing; its\n"
    "missing machines are saved as they were stored.",
    runSet};

} // namespace vantor::cli
