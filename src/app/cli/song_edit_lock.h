#pragma once
#include <string>

#include "files/song_lock.h"

namespace vantor::cli {

// For a command that reads, changes and writes the song at `path` (call it before reading): takes the
// song's lock, waiting briefly for another command that holds it. False, with a message, when that
// command does not finish in time; the lock then is not held. Held until `lock` goes or the process ends.
bool lockSongForEditing(SongLock& lock, const std::string& path);

} // namespace vantor::cli
