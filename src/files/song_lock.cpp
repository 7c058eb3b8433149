/*
 * Takes an exclusive flock on the file a path names by polling until a deadline, then checks that
 * the path still names that file and starts over if it does not.
 */
#include "files/song_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vantor {

namespace {
constexpr auto RETRY = std::chrono::milliseconds(20);

// Compares device and inode; a failed stat, as when the path is gone, also counts as a mismatch.
bool sameFileAsPath(int fd, const std::string& path) {
    struct stat held {}, named {};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}
} // namespace

SongLock::Result SongLock::acquire(const std::string& path, std::chrono::milliseconds patience) {
    // A lock still held through another descriptor would conflict with the new one, even within
    // this process.
    release();
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Result::Unavailable;
        while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                close(fd);
                return Result::Unavailable;
            }
            // Checked only after a failed try, so a patience of 0 still gets one attempt.
            if (std::chrono::steady_clock::now() >= deadline) {
                close(fd);
                return Result::Busy;
            }
            std::this_thread::sleep_for(RETRY);
        }
        // The holder may have saved meanwhile: the file locked must be the one the path names now.
        if (sameFileAsPath(fd, path)) {
            fd_ = fd;
            return Result::Locked;
        }
        close(fd);
        if (std::chrono::steady_clock::now() >= deadline) return Result::Busy;
    }
}

void SongLock::release() {
    if (fd_ < 0) return;
    close(fd_);  // ends the lock
    fd_ = -1;
}

} // namespace vantor
