#pragma once
#include <ctime>
#include <optional>
#include <string>

#include "editor/autosave/autosave_info.h"

namespace vantor {

class Song;

// An exclusive lock on a file, held until it goes (the system lets it go when the process dies).
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Creates the file when missing; false when another process holds it or it cannot be opened.
    bool tryLock(const std::string& path);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

// A copy of the song that a run left behind without quitting, locked for this run while it decides.
struct LeftCopy {
    std::string folder;
    std::string songPath;
    AutosaveInfo info;
    std::time_t savedAt = 0;
    FolderLock lock;
};

// The folder of autosave copies. Each run that writes one gets a sub-folder "run-PID-TIME" holding
// the song ("song.vnt", written with the safe writer of every save), what it says about the song
// ("info") and a lock the run holds while it lives ("lock"). A folder whose lock is free was left
// by a run that ended without quitting. User-interface thread.
class AutosaveStore {
public:
    // An empty directory disables the store: nothing is written or found.
    explicit AutosaveStore(std::string directory);
    // Lets the lock go and keeps the copy: only a clean quit removes it.
    ~AutosaveStore() = default;
    AutosaveStore(const AutosaveStore&) = delete;
    AutosaveStore& operator=(const AutosaveStore&) = delete;

    bool enabled() const { return !directory_.empty(); }
    const std::string& directory() const { return directory_; }

    // Writes the song and its info into this run's folder, made on first use. False with `error`
    // (an errno value, NOT_A_REGULAR_FILE, or EFBIG for a song larger than a song file may be).
    bool write(const Song& song, const AutosaveInfo& info, int& error);
    bool hasCopy() const { return hasCopy_; }
    // The copy goes (nothing is unsaved any more); the folder stays this run's.
    void removeCopy();
    // A clean quit: this run's folder goes.
    void removeFolder();
    // This run's folder; empty before the first write.
    const std::string& ownFolder() const { return ownFolder_; }

    // The newest copy that a run left without quitting, locked; none when there is none. Folders
    // such runs left without a copy are removed on the way.
    std::optional<LeftCopy> claimLeftCopy();
    // The claimed copy becomes this run's own, as if this run had written it.
    void adopt(LeftCopy& copy);
    // "No": the copy is kept for one more start-up, and removed when it is declined again.
    void decline(LeftCopy& copy);

private:
    bool makeOwnFolder(int& error);
    bool writeInfo(const std::string& folder, const AutosaveInfo& info, int& error);

    std::string directory_;
    std::string ownFolder_;
    FolderLock ownLock_;
    bool hasCopy_ = false;
};

// Reads the info beside a copy; the defaults when it is missing or damaged.
AutosaveInfo readAutosaveInfo(const std::string& folder);

} // namespace vantor
