/*
 * Opens a song for a command in an order that matters: settings first, then the song's lock, then
 * the song file, and last the check for missing plug-ins. The path given to open is remembered for
 * save. Two helpers check the pattern numbers a command was given.
 */
#include "app/cli/edited_song.h"

#include "app/cli/cli_command.h"
#include "app/cli/missing_plugins.h"
#include "app/cli/song_edit_lock.h"
#include "engine/song/song.h"
#include "files/song_file.h"

namespace vantor::cli {

int EditedSong::open(const std::string& path, bool allowMissing) {
    path_ = path;
    studio_.readSettings();  // a song naming a plug-in builds the catalogue first
    // The lock comes before the reading, so a change another command has just saved is in what
    // gets loaded; when the lock is refused, the song is not read.
    if (!lockSongForEditing(lock_, path) || !openSong(studio_.song(), studio_.player(), path)) return EXIT_FAILED;
    return acceptMissingPlugins(studio_.song(), allowMissing) ? EXIT_OK : EXIT_MISSING_PLUGIN;
}

bool EditedSong::save() { return saveSong(studio_.song(), path_); }

bool patternIsKept(const Song& song, int64_t p) {
    const int32_t kept = song.usedPatternCount();
    if (p < kept) return true;
    reportError("the song file keeps patterns 0.." + std::to_string(kept - 1) +
                " (up to the highest the sequence names); put pattern " + std::to_string(p) +
                " in the sequence first (vantor-cli set SONG.vnt sequence ...)");
    return false;
}

bool parsePatternNumber(const std::string& text, int32_t& out) {
    int64_t n = 0;
    // The range is checked in 64 bits before narrowing: 4294967296 would otherwise become pattern
    // 0.
    if (!parseNumber(text, n) || n < 0 || n >= MAX_PATTERNS) {
        reportError("a pattern is numbered 0.." + std::to_string(MAX_PATTERNS - 1) + ", not \"" + text + "\"");
        return false;
    }
    out = static_cast<int32_t>(n);
    return true;
}

} // namespace vantor::cli
