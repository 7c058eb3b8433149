/*
 * Keeps autosave copies in one folder per run and uses file locks to tell a living run's folder
 * from one left behind. The first write makes and locks this run's folder, and later writes
 * replace the song and info inside it. At start-up a left copy is claimed together with its lock,
 * then either adopted, which makes its folder this run's own, or declined. The own folder's path,
 * its lock and the copy flag change together, so a new path into this code has to keep all three
 * in step.
 */
#include "editor/autosave/autosave_store.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "config/default_directories.h"
#include "engine/disk/file_stream.h"
#include "files/song_file.h"
#include "files/song_format.h"

namespace vantor {

namespace {

constexpr const char* RUN_PREFIX = "run-";
constexpr const char* NEW_PREFIX = ".new-";
constexpr const char* SONG_NAME = "/song.vnt";
constexpr const char* INFO_NAME = "/info";
constexpr const char* LOCK_NAME = "/lock";

// The modification time of a regular file (links are not followed); nothing for anything else.
std::optional<std::time_t> regularFileTime(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_mtime;
}

void removeTree(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);  // links inside are removed, never followed
}

// The time follows the process number because the system reuses process numbers, and a folder left
// by an earlier run may still carry the same one.
std::string runName() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(getpid()) + "-" +
           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

} // namespace

FolderLock::~FolderLock() { release(); }

// The source is set to -1 so that only one object closes the descriptor; a second close would drop
// the lock or hit an unrelated file.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// A lock already held is let go first, even when taking the new one then fails.
bool FolderLock::tryLock(const std::string& path) {
    release();
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold
    // the lock after this run has ended. O_NOFOLLOW makes the open fail when the path is a
    // symbolic link.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // LOCK_NB returns at once when another run holds the lock; without it a start-up would wait
    // until that run ends.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FolderLock::release() {
    if (fd_ < 0) return;
    close(fd_);  // lets the lock go
    fd_ = -1;
}

AutosaveInfo readAutosaveInfo(const std::string& folder) {
    AutosaveInfo info;
    info.fileName = "Untitled.vnt";
    FileStream file;
    if (!file.openRead(folder + INFO_NAME, MAX_INFO_TEXT)) return info;
    std::string text(file.remaining(), '\0');
    // Parsed into a separate object, so a text that is refused leaves the defaults untouched. An
    // accepted text without a file name still gets "Untitled.vnt".
    AutosaveInfo read;
    if (file.read(text.data(), text.size()) && parseAutosaveInfo(text, read)) {
        if (read.fileName.empty()) read.fileName = info.fileName;
        info = read;
    }
    return info;
}

AutosaveStore::AutosaveStore(std::string directory) : directory_(std::move(directory)) {}

bool AutosaveStore::makeOwnFolder(int& error) {
    if (!ownFolder_.empty()) return true;
    // Cleared first so that a value left by an earlier call is not reported; if it is still 0
    // after the failure, ENOENT is given instead.
    errno = 0;
    if (!ensureDirectory(directory_)) {
        error = errno ? errno : ENOENT;
        return false;
    }
    // The folder gets its lock before it takes a name that start-ups look at.
    const std::string name = runName();
    const std::string fresh = directory_ + "/" + NEW_PREFIX + name;
    if (mkdir(fresh.c_str(), 0700) != 0) {
        error = errno;
        return false;
    }
    FolderLock lock;
    const std::string folder = directory_ + "/" + RUN_PREFIX + name;
    errno = 0;
    // The lock belongs to the open file and not to its path, so it stays held across the rename.
    if (!lock.tryLock(fresh + LOCK_NAME) || rename(fresh.c_str(), folder.c_str()) != 0) {
        error = errno ? errno : EACCES;
        removeTree(fresh);
        return false;
    }
    // Set only once everything has worked: after a failure the path is still empty, and the next
    // write starts again under a new name.
    ownFolder_ = folder;
    ownLock_ = std::move(lock);
    return true;
}

bool AutosaveStore::writeInfo(const std::string& folder, const AutosaveInfo& info, int& error) {
    const std::string text = formatAutosaveInfo(info);
    FileStream file;
    if (!file.create(folder + INFO_NAME) || !file.write(text.data(), text.size()) || !file.close()) {
        error = file.error();
        file.abandon();
        return false;
    }
    return true;
}

bool AutosaveStore::write(const Song& song, const AutosaveInfo& info, int& error) {
    error = 0;
    if (!enabled() || !makeOwnFolder(error)) return false;
    FileStream file;
    if (!file.create(ownFolder_ + SONG_NAME)) {
        error = file.error();
        return false;
    }
    file.setWriteLimit(MAX_SONG_FILE_BYTES);
    // Files beside the song are named as its own file names them, so a recovered copy finds them.
    if (info.hasFile) file.setSongPath((std::filesystem::path(info.directory) / info.fileName).string());
    if (!writeSong(song, file)) {
        error = file.limitReached() ? EFBIG : file.error();
        file.abandon();
        return false;
    }
    if (!file.close()) {
        error = file.error();
        return false;
    }
    // The song alone counts as a copy. If the info then fails, the caller gets false, yet
    // hasCopy() is true and removeCopy still clears the file.
    hasCopy_ = true;
    return writeInfo(ownFolder_, info, error);
}

void AutosaveStore::removeCopy() {
    if (ownFolder_.empty()) return;
    // The song goes first: if the run dies between the two calls, the folder has no song and the
    // next start-up clears it away.
    unlink((ownFolder_ + SONG_NAME).c_str());
    unlink((ownFolder_ + INFO_NAME).c_str());
    hasCopy_ = false;
}

void AutosaveStore::removeFolder() {
    if (ownFolder_.empty()) return;
    removeTree(ownFolder_);
    ownLock_.release();
    ownFolder_.clear();
    hasCopy_ = false;
}

std::optional<LeftCopy> AutosaveStore::claimLeftCopy() {
    if (!enabled()) return std::nullopt;
    std::optional<LeftCopy> newest;
    std::error_code error;
    // With the error argument, a directory that does not exist yet gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code kind;
        const bool fresh = name.rfind(NEW_PREFIX, 0) == 0;
        if ((!fresh && name.rfind(RUN_PREFIX, 0) != 0) || !entry.is_directory(kind) || entry.is_symlink(kind)) continue;
        const std::string folder = entry.path().string();
        if (folder == ownFolder_) continue;
        FolderLock lock;
        if (!lock.tryLock(folder + LOCK_NAME)) continue;  // its run is still going
        if (fresh) {
            removeTree(folder);  // a run that died while making its folder
            continue;
        }
        const std::optional<std::time_t> savedAt = regularFileTime(folder + SONG_NAME);
        if (!savedAt) {
            removeTree(folder);  // the run ended with nothing unsaved
            continue;
        }
        // Songs saved at 100, 300 and 200 are handled as take, replace, pass over; on equal times
        // the first one found stays.
        if (newest && newest->savedAt >= *savedAt) continue;
        // The assignment closes the lock of the candidate it replaces. That folder keeps its
        // files, so a later start-up can offer it.
        newest = LeftCopy{folder, folder + SONG_NAME, {}, *savedAt, std::move(lock)};
    }
    if (newest) newest->info = readAutosaveInfo(newest->folder);
    return newest;
}

void AutosaveStore::adopt(LeftCopy& copy) {
    // The store tracks a single folder, so one this run has already made is deleted before the
    // claimed one takes its place.
    removeFolder();
    ownFolder_ = copy.folder;
    ownLock_ = std::move(copy.lock);
    hasCopy_ = true;
    AutosaveInfo info = copy.info;
    // Should this run also die, its copy is offered afresh and not removed at the first No.
    info.declined = false;
    int error = 0;
    writeInfo(ownFolder_, info, error);  // without it the copy keeps its earlier answer
}

void AutosaveStore::decline(LeftCopy& copy) {
    // The info file carries the answer from run to run: the first No finds the mark unset and
    // writes it, the next finds it set and deletes the folder.
    if (copy.info.declined) {
        removeTree(copy.folder);
    } else {
        AutosaveInfo info = copy.info;
        info.declined = true;
        int error = 0;
        writeInfo(copy.folder, info, error);  // without the mark it is offered again, which loses nothing
    }
    // Released last, so no other start-up claims the folder while its info is being rewritten.
    copy.lock.release();
}

} // namespace vantor
