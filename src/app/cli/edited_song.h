#pragma once
#include <string>

#include "app/cli/stderr_messages.h"
#include "app/core/long_lived_objects.h"
#include "files/song_lock.h"

namespace vantor::cli {

// A song a command opens, changes and saves in place, with the settings read first so that its
// plug-ins load. The song's lock is held from `open` until this goes, so that another command's
// change is not lost. Nothing is saved unless `save` is called.
class EditedSong {
public:
    explicit EditedSong(bool verbose = false) : messages_(verbose), studio_(messages_) {}

    // EXIT_OK, or with a message EXIT_FAILED when another command keeps the song busy or the song does
    // not open, or EXIT_MISSING_PLUGIN when it needs a missing plug-in and `allowMissing` is false
    // (a command that only reads passes true).
    int open(const std::string& path, bool allowMissing);
    bool save();

    Song& song() { return studio_.song(); }
    Studio& studio() { return studio_; }
    MessageSink& messages() { return messages_; }

private:
    StderrMessages messages_;
    Studio studio_;
    SongLock lock_;
    std::string path_;
};

// Whether the song file keeps pattern `p`: it stores the patterns up to the highest one the
// sequence's 128 entries name. False with a message otherwise.
bool patternIsKept(const Song& song, int64_t p);

// A pattern number 0..127 (a message and false otherwise).
bool parsePatternNumber(const std::string& text, int32_t& out);

} // namespace vantor::cli
