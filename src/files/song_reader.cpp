#include "engine/file_stream.h"
#include "engine/messages.h"
#include "engine/song.h"
#include "files/song_file.h"
#include "files/song_format.h"
#include "files/song_loader.h"
#include "files/wave_memory.h"

namespace vantor {

bool readSong(Song& song, FileStream& file) {
    if (!file.expect(SONG_MAGIC, sizeof SONG_MAGIC)) {
        song.messages().show("Incorrect file format", "Error");
        return false;
    }
    // The whole file is checked before the song is touched, so a damaged file changes nothing.
    const ByteReader body = file.reader();
    WaveMemory waves;
    if (const char* damage = walkSong(body, waves)) {
        song.messages().show(formatMessage("The song file is damaged: %s", damage), "Error");
        return false;
    }
    // The sample memory is taken before the song is reset: a song too large for the memory there is
    // leaves the current one as it was.
    if (!waves.allocate()) {
        song.messages().show("There is not enough memory to load this song.", "Error");
        return false;
    }
    song.newSong();
    SongLoader loader(song, file, &waves);
    walkSong(body, loader);
    return true;
}

} // namespace vantor
