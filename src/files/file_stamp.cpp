/*
 * Takes a file's identity, size and modification time from one stat call, without opening it; any
 * failure of that call gives no stamp.
 */
#include "files/file_stamp.h"

#include <sys/stat.h>

namespace vantor {

std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<int64_t>(st.st_size);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

} // namespace vantor
