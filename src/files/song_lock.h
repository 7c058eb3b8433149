#pragma once
#include <chrono>
#include <string>

namespace vantor {

// An advisory lock on a song file for a command that reads, changes and writes it, so that two such
// commands never both read the same song and each write back only their own change. Saving replaces
// the file (a new file renamed over the path), so the lock is taken on whatever file the path names
// once it is held. Held until released or destroyed, and by the system until the process ends.
class SongLock {
public:
    enum class Result {
        Locked,       // held
        Busy,         // another command held it for all of `patience`
        Unavailable,  // the file cannot be opened or locked (reading it says why, or it goes on unguarded)
    };

    SongLock() = default;
    ~SongLock() { release(); }
    SongLock(const SongLock&) = delete;
    SongLock& operator=(const SongLock&) = delete;

    // Waits up to `patience` for another holder to finish.
    Result acquire(const std::string& path, std::chrono::milliseconds patience);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace vantor
