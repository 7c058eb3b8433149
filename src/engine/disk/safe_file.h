#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace vantor {

// The one way Vantor writes a file the user keeps. A path is followed through its symbolic links to
// the file they name; a target that exists and is not a regular file, or that the user may not write,
// is refused before anything is created. `create` writes a temporary file beside the target, and
// `commit` flushes it to the disk and renames it over the target, so the previous file stays whole
// until the new one is complete; the replacement keeps the previous file's mode (and, where allowed,
// its owner). A file that is not committed is removed. `createInPlace` is for a file that grows while
// it is written (a disk recording): the same refusals, then the target itself is truncated and written.
//
// Temporary files are named ".NAME.vantor-save-XXXXXX" and hold an exclusive lock while they are
// written; `create` removes those of the same target that no running save holds (a killed save).
// Rename-based saving splits hard links: the saved path gets a new file, other links keep the old one.
//
// One thread at a time; nothing here throws.
class SafeFile {
public:
    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // False, with `error` set (an errno value), when the target is refused or cannot be created.
    bool create(const std::string& path);
    bool createInPlace(const std::string& path);

    // The open file, positioned at its start; null unless created.
    std::FILE* stream() const { return file_; }
    bool isOpen() const { return file_ != nullptr; }

    // Flushes and closes; a temporary file is synced and renamed over the target. False (with
    // `error`) when any step failed; a temporary file is then removed and the target left as it was.
    bool commit();
    // Closes without keeping anything new: a temporary file is removed, a file written in place is
    // closed as it stands.
    void abandon();

    // The errno value of the last failure (0 when none), or NOT_A_REGULAR_FILE.
    int error() const { return error_; }
    // The file the path names after its links; set by the create calls.
    const std::string& target() const { return target_; }

    // How long the name of a temporary file may grow; longer target names are cut for it.
    static constexpr size_t MAX_TEMPORARY_NAME_PREFIX = 200;

private:
    bool prepare(const std::string& path);
    void fail(int error);

    std::FILE* file_ = nullptr;
    std::string target_;
    std::string temporary_;  // empty when writing in place
    int error_ = 0;
    bool hadTarget_ = false;
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
    std::unique_ptr<char[]> buffer_;
};

// The failure of a path that names something other than a regular file (a directory, a device, a
// FIFO); every other failure is an errno value.
constexpr int NOT_A_REGULAR_FILE = -1;

// The text of a failure: the system's text for an errno value, "not a regular file" for that code.
std::string fileErrorText(int error);

// The file a path names once its symbolic links are followed (a dangling link gives the path it
// points at). False, with `error`, for a link loop or a link that cannot be read.
bool resolveLinks(const std::string& path, std::string& resolved, int& error);

// Whether two paths name the same existing file (through links, "..", or hard links).
bool sameFile(const std::string& a, const std::string& b);

// Whether something (a file, a directory, a device, a dangling link) exists at the path.
bool pathExists(const std::string& path);

} // namespace vantor
