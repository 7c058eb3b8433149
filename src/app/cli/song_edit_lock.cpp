#include "app/cli/song_edit_lock.h"

#include "app/cli/cli_command.h"

namespace vantor::cli {

namespace {
// Long enough for another command's load, change and save of a large song.
constexpr auto PATIENCE = std::chrono::seconds(3);
} // namespace

bool lockSongForEditing(SongLock& lock, const std::string& path) {
    if (lock.acquire(path, PATIENCE) != SongLock::Result::Busy) return true;
    reportError(path + " is being changed by another command: try again once it has finished");
    return false;
}

} // namespace vantor::cli
