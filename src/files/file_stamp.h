#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

// What tells, without reading it, whether a file on disk is still the one seen before: which file it
// is (device, inode), its size and its modification time. A save through SafeFile makes a new file,
// so any save shows, even within the clock's resolution.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file the path names (through links); none when there is no such file.
std::optional<FileStamp> fileStamp(const std::string& path);

} // namespace vantor
