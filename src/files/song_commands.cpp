/*
 * Saves, loads and opens a song file, with failures to create, save or read it shown through the
 * song's messages. openSong wraps loadSong and sets the tempo and the file name only after a
 * successful load. hasFile is set only once a save or load has succeeded.
 */
#include <string>

#include "engine/file_stream.h"
#include "engine/messages.h"
#include "engine/player.h"
#include "engine/song.h"
#include "engine/text_field.h"
#include "files/song_file.h"

namespace vantor {

bool saveSong(Song& song, const std::string& path) {
    FileStream file;
    if (!file.create(path)) {
        song.messages().show("Error creating file", "Error");
        return false;
    }
    // The file goes into place only when everything was written and flushed; a failure keeps the old one.
    const bool written = writeSong(song, file);
    if (!written) file.abandon();
    // close is reached only when writing succeeded, and a failing close counts as a failed save.
    if (!written || !file.close()) {
        song.messages().show("Error saving file", "Error");
        return false;
    }
    song.hasFile = true;
    return true;
}

bool loadSong(Song& song, const std::string& path) {
    FileStream file;
    if (!file.openRead(path)) {
        song.messages().show("Error reading file", "Error");
        return false;
    }
    if (!readSong(song, file)) return false;
    song.messages().show(formatMessage("'%s'\n\n%s\n\n%s", song.title, song.author, song.comments),
                         "Vantor song loaded");
    song.hasFile = true;
    return true;
}

bool openSong(Song& song, Player& player, const std::string& path) {
    // Playback stops before readSong can replace the song, and is not restarted here when the load
    // fails.
    player.stop();
    if (!loadSong(song, path)) return false;
    song.setTempo(song.bpm, song.ticksPerBeat, song.outputRate());
    const size_t slash = path.find_last_of('/');
    setText(song.fileName, slash == std::string::npos ? path : path.substr(slash + 1));
    return true;
}

} // namespace vantor
