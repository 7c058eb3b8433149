#include <string>

#include "engine/disk/file_stream.h"
#include "engine/system/messages.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"
#include "files/song_format.h"

namespace vantor {

namespace {

// "PATH: REASON", the detail the command-line tool adds to a file message.
std::string fileDetail(const std::string& path, int error) { return path + ": " + fileErrorText(error); }

// The bytes of sample data a song file of the song holds: most of it, and known before writing.
uint64_t sampleBytes(const Song& song) {
    uint64_t bytes = 0;
    for (int32_t i = 0; i < MAX_INSTRUMENTS; ++i)
        for (const WaveLayer& w : song.instruments[i].layers)
            if (w.filled()) bytes += uint64_t(w.length) * 2 * (w.stereo && w.dataRight ? 2 : 1);
    return bytes;
}

void showTooLarge(Song& song) {
    song.messages().show(formatMessage("The song is too large to save: a song file holds at most %llu MB. "
                                       "The file was left as it was.",
                                       static_cast<unsigned long long>(MAX_SONG_FILE_BYTES >> 20)),
                         "Error");
}

} // namespace

bool saveSong(Song& song, const std::string& path) {
    // A song the reader would refuse is not written: the file keeps what it held.
    if (sampleBytes(song) > MAX_SONG_FILE_BYTES) {
        showTooLarge(song);
        return false;
    }
    FileStream file;
    if (!file.create(path)) {
        song.messages().showWithDetail("Error creating file", fileDetail(path, file.error()), "Error");
        return false;
    }
    file.setWriteLimit(MAX_SONG_FILE_BYTES);
    file.setSongPath(path);
    // The file goes into place only when everything was written and flushed; a failure keeps the old one.
    if (!writeSong(song, file)) {
        file.abandon();
        if (file.limitReached()) showTooLarge(song);
        else song.messages().showWithDetail("Error saving file", fileDetail(path, file.error()), "Error");
        return false;
    }
    if (!file.close()) {
        song.messages().showWithDetail("Error saving file", fileDetail(path, file.error()), "Error");
        return false;
    }
    song.editing.hasFile = true;
    return true;
}

bool loadSong(Song& song, const std::string& path, bool showInformation) {
    FileStream file;
    if (!file.openRead(path, MAX_SONG_FILE_BYTES)) {
        song.messages().showWithDetail("Error reading file", fileDetail(path, file.error()), "Error");
        return false;
    }
    file.setSongPath(path);
    if (!readSong(song, file)) return false;
    if (showInformation)
        song.messages().show(formatMessage("'%s'\n\n%s\n\n%s", song.title, song.author, song.comments),
                         "Vantor song loaded");
    song.editing.hasFile = true;
    return true;
}

bool openSong(Song& song, Player& player, const std::string& path) {
    player.stop();
    if (!loadSong(song, path)) return false;
    const size_t slash = path.find_last_of('/');
    setText(song.editing.fileName, slash == std::string::npos ? path : path.substr(slash + 1));
    return true;
}

} // namespace vantor
