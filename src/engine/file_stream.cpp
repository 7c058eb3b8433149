/*
 * Reads a file through memory and saves one through a temporary file. openRead loads all the bytes
 * and hands them to openMemory, which sets the cursor over memory_; mode_ decides whether write
 * appends to memory_ or goes to file_. The typed writers end in write, whose failure stays in
 * writeFailed_ and makes close discard the temporary file instead of renaming it. Each open or
 * create closes the previous stream first.
 */
#include "engine/file_stream.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

FileStream::~FileStream() {
    // A save that was never closed counts as unfinished, so the target keeps its old content.
    if (mode_ == Mode::WritingFile) abandon();
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > limit) {
        std::fclose(f);
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    // A zero-byte file succeeds with an empty vector; a file that shrank since fstat gives a short
    // read and fails.
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    const bool ok = got == bytes.size() && !std::ferror(f);
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

bool FileStream::openRead(const std::string& path) {
    close();
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) return false;
    openMemory(std::move(bytes));
    return true;
}

void FileStream::openMemory(std::vector<uint8_t> bytes) {
    close();
    memory_ = std::move(bytes);
    reader_ = ByteReader(memory_.data(), memory_.size());
    mode_ = Mode::Reading;
}

bool FileStream::create(const std::string& path) {
    close();
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    // For songs/a.bin the pattern is songs/.vantor-save-XXXXXX: rename cannot cross file systems,
    // so the temporary file stays in the target's directory.
    std::string pattern = (slash == std::string::npos ? std::string() : dir) + ".vantor-save-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    file_ = fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        unlink(name.data());
        return false;
    }
    // Keep the permissions an ordinary new file would get.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat st {};
    // mkstemp makes the file private to its owner. An existing target passes on its mode;
    // otherwise a mask of 022 gives 0644.
    fchmod(fd, stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
    target_ = path;
    temporary_ = name.data();
    writeFailed_ = false;
    mode_ = Mode::WritingFile;
    return true;
}

void FileStream::createMemory() {
    close();
    memory_.clear();
    writeFailed_ = false;
    mode_ = Mode::WritingMemory;
}

bool FileStream::write(const void* bytes, size_t n) {
    if (writeFailed_) return false;
    if (mode_ == Mode::WritingMemory) {
        const auto* b = static_cast<const uint8_t*>(bytes);
        memory_.insert(memory_.end(), b, b + n);
        return true;
    }
    if (mode_ != Mode::WritingFile || (n > 0 && std::fwrite(bytes, 1, n, file_) != n)) {
        writeFailed_ = true;
        return false;
    }
    return true;
}

bool FileStream::writeU16(uint16_t v) {
    // Low byte first on any processor: 0x1234 is written as 34 12.
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return write(b, 2);
}

bool FileStream::writeU32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return write(b, 4);
}

bool FileStream::writeF32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return writeU32(bits);
}

bool FileStream::writeText(std::string_view text, size_t size) {
    if (size == 0) return true;
    char buffer[512] = {};
    if (size > sizeof buffer) return false;
    const size_t end = std::min(text.find('\0'), text.size());
    // One byte is kept for the terminator: "abcdef" in a field of 4 becomes "abc" and a zero.
    const size_t n = std::min(end, size - 1);
    std::memcpy(buffer, text.data(), n);
    return write(buffer, size);
}

bool FileStream::close() {
    bool ok = true;
    switch (mode_) {
    case Mode::Closed: return true;
    case Mode::Reading:
    case Mode::WritingMemory: break;
    case Mode::WritingFile:
        // The data must reach the disk before the rename, or a crash could leave the target's name
        // on incomplete content.
        ok = !writeFailed_ && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
        // fclose comes first in the expression so that it runs even after an earlier failure.
        ok = (std::fclose(file_) == 0) && ok;
        file_ = nullptr;
        ok = ok && std::rename(temporary_.c_str(), target_.c_str()) == 0;
        if (!ok) unlink(temporary_.c_str());
        break;
    }
    // memory_ is left alone, so written() still returns the bytes after close.
    mode_ = Mode::Closed;
    reader_ = ByteReader();
    return ok;
}

void FileStream::abandon() {
    if (mode_ == Mode::WritingFile) {
        std::fclose(file_);
        file_ = nullptr;
        unlink(temporary_.c_str());
    }
    mode_ = Mode::Closed;
    reader_ = ByteReader();
}

} // namespace vantor
