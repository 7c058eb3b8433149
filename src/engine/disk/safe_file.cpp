/*
 * Writes a temporary file that a rename swaps in for the target, or truncates the target and
 * writes it directly. Both create calls start with `prepare`, which drops an unfinished file,
 * follows links to the real target and checks what is there; `commit` or `abandon` then ends the
 * write. An empty temporary name marks the in-place kind for both of them. Between processes, the
 * lock taken in `create` is what tells a running save's file from a leftover.
 */
#include "engine/disk/safe_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {

constexpr size_t STREAM_BUFFER = 1 << 16;
constexpr int MAX_LINK_HOPS = 40;
constexpr char TEMPORARY_MARK[] = ".vantor-save-";
constexpr size_t RANDOM_PART = 6;  // the XXXXXX of mkstemp

// The temporary file must share the target's directory, since rename cannot cross file systems.
// "a" gives ".", "/a" gives "/" and "/b/a" gives "/b".
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const std::string& dir, const std::string& name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// The beginning every temporary file of the target shares: ".NAME.vantor-save-".
std::string temporaryPrefix(const std::string& target) {
    std::string prefix = ".";
    // The cut bounds the whole name at 1 + 200 + 13 + 6 = 220 bytes, below the 255 that common
    // Linux file systems allow.
    prefix += nameOf(target).substr(0, SafeFile::MAX_TEMPORARY_NAME_PREFIX);
    prefix += TEMPORARY_MARK;
    return prefix;
}

// The permissions a new file gets: 0666 without the process's umask (read without changing it when
// the system says it).
mode_t newFileMode() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        // A umask of 022 gives 0644.
        if (found) return 0666 & ~mode_t(mask);
    }
    // The umask can only be read by setting it, so for a moment the whole process, other threads
    // included, runs with 022; hence the look at /proc first.
    const mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

// Removes the temporary files of a target that no running save holds locked: what killed saves left.
void removeStaleTemporaries(const std::string& dir, const std::string& prefix) {
    DIR* listing = opendir(dir.c_str());
    if (!listing) return;
    const int dirFd = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + RANDOM_PART || name.substr(0, prefix.size()) != prefix) continue;
        // The name alone proves little: O_NOFOLLOW refuses a link and O_NONBLOCK keeps a FIFO from
        // blocking the save.
        const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // While a save holds its lock, LOCK_NB makes this attempt fail at once and the file stays.
        // A killed process lost its lock when the system closed its files, so its leftover can be
        // locked and removed.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    closedir(listing);
}

} // namespace

std::string fileErrorText(int error) {
    if (error == NOT_A_REGULAR_FILE) return "not a regular file";
    return std::strerror(error);
}

bool resolveLinks(const std::string& path, std::string& resolved, int& error) {
    std::string current = path;
    // Up to 40 links in a row are followed, the last pass looking at what the 40th names; if that
    // is a link too, the result is ELOOP.
    for (int hop = 0; hop <= MAX_LINK_HOPS; ++hop) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            resolved = current;  // nothing there yet (or a dangling link's target)
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = current;
            return true;
        }
        char link[4096];
        const ssize_t n = readlink(current.c_str(), link, sizeof link);
        // readlink cuts a long target without saying so, so a completely filled buffer counts as
        // too long. It also adds no terminator, which is why the string is built from n.
        if (n < 0 || size_t(n) >= sizeof link) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string target(link, size_t(n));
        // A relative link counts from the directory that holds it: "/music/a" pointing at "old/b"
        // becomes "/music/old/b".
        current = !target.empty() && target[0] == '/' ? target : joined(directoryOf(current), target);
    }
    error = ELOOP;
    return false;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

SafeFile::~SafeFile() { abandon(); }

void SafeFile::fail(int error) { error_ = error; }

bool SafeFile::prepare(const std::string& path) {
    abandon();
    error_ = 0;
    hadTarget_ = false;
    if (path.empty()) {
        fail(ENOENT);
        return false;
    }
    int error = 0;
    if (!resolveLinks(path, target_, error)) {
        fail(error);
        return false;
    }
    struct stat st {};
    if (lstat(target_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            fail(S_ISDIR(st.st_mode) ? EISDIR : NOT_A_REGULAR_FILE);
            return false;
        }
        // A rename needs write permission on the directory only, so without this check a save
        // would replace a file the user has made read-only.
        if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
            fail(errno);
            return false;
        }
        hadTarget_ = true;
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
    }
    return true;
}

bool SafeFile::create(const std::string& path) {
    if (!prepare(path)) return false;
    const std::string dir = directoryOf(target_);
    const std::string prefix = temporaryPrefix(target_);
    removeStaleTemporaries(dir, prefix);
    std::string name = joined(dir, prefix + "XXXXXX");
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    flock(fd, LOCK_EX | LOCK_NB);  // marks the file as owned by a running save
    // mkostemp creates the file with mode 0600; without this a saved file would become closed to
    // group and others.
    const bool modeSet = fchmod(fd, hadTarget_ ? mode_t(mode_) : newFileMode()) == 0;
    // Giving the file back to another owner or group needs the right to do so; without it the save
    // goes on with ours.
    if (hadTarget_ && (owner_ != geteuid() || group_ != getegid()) && fchown(fd, owner_, group_) != 0) errno = 0;
    file_ = modeSet ? fdopen(fd, "wb") : nullptr;
    if (!file_) {
        fail(errno);
        // `abandon` does nothing while file_ is null, so the temporary file has to be removed
        // here.
        unlink(name.c_str());
        ::close(fd);
        return false;
    }
    temporary_ = name;
    buffer_.reset(new char[STREAM_BUFFER]);
    // The stream uses this buffer until fclose, so the buffer may be freed only after that, as
    // `commit` and `abandon` do.
    std::setvbuf(file_, buffer_.get(), _IOFBF, STREAM_BUFFER);
    return true;
}

bool SafeFile::createInPlace(const std::string& path) {
    if (!prepare(path)) return false;
    // The links were resolved in `prepare`, so O_NOFOLLOW refuses one put there since; O_NONBLOCK
    // keeps a FIFO from stalling the open.
    const int fd = open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(NOT_A_REGULAR_FILE);  // something else took the name between the check and the open
        ::close(fd);
        return false;
    }
    // Non-blocking mode was wanted for the open alone and is taken off once the file is known to
    // be regular.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        fail(errno);
        ::close(fd);
        return false;
    }
    temporary_.clear();
    buffer_.reset(new char[STREAM_BUFFER]);
    std::setvbuf(file_, buffer_.get(), _IOFBF, STREAM_BUFFER);
    return true;
}

bool SafeFile::commit() {
    if (!file_) return false;
    bool ok = true;
    // The order is what protects the old file: fflush hands the bytes to the system, fsync brings
    // them to the disk, and only then comes the rename. Renaming first could leave the target's
    // name on incomplete data after a power cut.
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        fail(errno ? errno : EIO);
        ok = false;
    } else if (fsync(fileno(file_)) != 0) {
        fail(errno);
        ok = false;
    }
    if (!temporary_.empty()) {
        // Renamed while still open and locked, so no other save takes it for a stale one.
        if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            fail(errno);
            ok = false;
        }
        if (!ok) unlink(temporary_.c_str());
    }
    // The result counts only for a file written in place. A temporary file is already synced and
    // renamed by now, and reporting failure would wrongly say that the old target is still there.
    if (std::fclose(file_) != 0 && ok && temporary_.empty()) {
        fail(errno);
        ok = false;
    }
    file_ = nullptr;
    buffer_.reset();
    if (ok && !temporary_.empty()) {
        // The rename itself reaches the disk with the directory.
        const int dirFd = open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Failure to open or sync the directory is ignored for the same reason: the new file
        // already has the target's name.
        if (dirFd >= 0) {
            fsync(dirFd);
            ::close(dirFd);
        }
    }
    temporary_.clear();
    return ok;
}

void SafeFile::abandon() {
    if (!file_) return;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    // fclose still writes out what the stream has buffered: into the file itself when writing in
    // place, into an already unlinked one otherwise.
    std::fclose(file_);
    file_ = nullptr;
    buffer_.reset();
    temporary_.clear();
}

} // namespace vantor
