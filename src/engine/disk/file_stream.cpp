/*
 * Loads a file whole and reads it from memory, or writes through a buffer to a SafeFile or into a
 * growing vector. The mode decides which of the memory, the cursor, the buffer and the file are in
 * use. Each way of opening first closes what was open, which commits a file still being written.
 * Once `write` fails, later writes fail too until the next create, and closing a file then
 * abandons it instead of renaming it into place.
 */
#include "engine/disk/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {
constexpr size_t FILE_BUFFER = 1 << 16;
constexpr size_t FIRST_MEMORY_BUFFER = 1 << 16;
} // namespace

// Only `close` commits, so a save that returns early and destroys the stream leaves the previous
// file as it was.
FileStream::~FileStream() {
    if (mode_ == Mode::WritingFile) abandon();
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit, int* error) {
    bytes.clear();
    // Takes errno by value as an argument, so closing the descriptor cannot change the failure
    // that is reported.
    const auto refuse = [&](int failure, int fd) {
        if (fd >= 0) ::close(fd);
        if (error) *error = failure;
        bytes.clear();
        return false;
    };
    if (error) *error = 0;
    if (path.empty()) return refuse(ENOENT, -1);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return refuse(errno, -1);
    if (!S_ISREG(st.st_mode)) return refuse(S_ISDIR(st.st_mode) ? EISDIR : NOT_A_REGULAR_FILE, -1);
    // O_NONBLOCK keeps the open from waiting on a FIFO that took the name after the stat above.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(errno, -1);
    // Checked again on the open file: the name may have changed hands in between.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return refuse(NOT_A_REGULAR_FILE, fd);
    if (static_cast<uint64_t>(st.st_size) > limit) return refuse(EFBIG, fd);
    try {
        bytes.resize(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        return refuse(ENOMEM, fd);
    }
    size_t done = 0;
    // One read may give fewer bytes than asked, so the loop goes on from `done`. Bytes appended to
    // the file after the fstat are not read.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(errno, fd);
        if (n == 0) break;  // the file shrank while it was read: what is there is the file
        done += size_t(n);
    }
    bytes.resize(done);
    ::close(fd);
    return true;
}

bool FileStream::openRead(const std::string& path, uint64_t limit) {
    close();
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, static_cast<size_t>(limit), &error_)) return false;
    openMemory(std::move(bytes));
    return true;
}

void FileStream::releaseRead(const uint8_t* bytes, size_t n) {
    if (mode_ != Mode::Reading || memory_.empty()) return;
    const auto start = reinterpret_cast<uintptr_t>(memory_.data());
    const auto from = reinterpret_cast<uintptr_t>(bytes);
    // The length is compared with what is left after `from` instead of being added to it, so a
    // huge n cannot wrap around and pass.
    if (from < start || from - start > memory_.size() || n > memory_.size() - (from - start)) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // Start rounds up and end rounds down, because a partly covered page also holds neighbouring
    // bytes that must survive. With 4096-byte pages, from 5000 and n 10000 give 8192 to 12288: one
    // page is dropped.
    const uintptr_t first = (from + page - 1) / page * page;
    const uintptr_t end = (from + n) / page * page;
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

void FileStream::openMemory(std::vector<uint8_t> bytes) {
    close();
    memory_ = std::move(bytes);  // (reading after writing into memory replaces what was written)
    // The cursor keeps a bare pointer into the vector, so it is set only after the move, and the
    // vector must not be resized while reading.
    reader_ = ByteReader(memory_.data(), memory_.size());
    mode_ = Mode::Reading;
}

bool FileStream::create(const std::string& path) {
    close();
    error_ = 0;
    if (!file_.create(path)) {
        error_ = file_.error();
        return false;
    }
    buffer_.reset(new uint8_t[FILE_BUFFER]);
    capacity_ = FILE_BUFFER;
    used_ = 0;
    flushed_ = 0;
    writeFailed_ = false;
    limitReached_ = false;
    mode_ = Mode::WritingFile;
    return true;
}

void FileStream::createMemory() {
    close();
    error_ = 0;
    memory_.clear();
    used_ = 0;
    flushed_ = 0;
    writeFailed_ = false;
    limitReached_ = false;
    mode_ = Mode::WritingMemory;
}

bool FileStream::flushBuffer() {
    if (used_ > 0 && std::fwrite(buffer_.get(), 1, used_, file_.stream()) != used_) {
        // An error of 0 means no failure, so EIO stands in when errno holds nothing.
        error_ = errno ? errno : EIO;
        return false;
    }
    // The count moves from used_ to flushed_, so bytesWritten, and with it the write limit, is
    // unaffected by a flush.
    flushed_ += used_;
    used_ = 0;
    return true;
}

// The vector is kept larger than what was written (by doubling) and cut to it when asked for; false
// when there is no memory for it.
bool FileStream::appendToMemory(const void* bytes, size_t n) {
    if (memory_.size() - used_ < n) {
        try {
            // The largest of the three wins: a first append of 100 bytes makes 65536, while 300000
            // bytes after 1000 used of 65536 make 301000, since doubling would not be enough.
            memory_.resize(std::max({memory_.size() * 2, used_ + n, FIRST_MEMORY_BUFFER}));
        } catch (const std::bad_alloc&) {
            error_ = ENOMEM;
            return false;
        }
    }
    if (n > 0) std::memcpy(memory_.data() + used_, bytes, n);
    used_ += n;
    return true;
}

const std::vector<uint8_t>& FileStream::written() const {
    if (mode_ == Mode::WritingMemory) memory_.resize(used_);  // cutting never reallocates
    return memory_;
}

bool FileStream::write(const void* bytes, size_t n) {
    if (writeFailed_ || (mode_ != Mode::WritingFile && mode_ != Mode::WritingMemory)) {
        writeFailed_ = true;
        return false;
    }
    // A block over the limit is refused whole, before any of it is stored: with limit 100 and 96
    // written, 4 more bytes pass and 5 do not.
    if (bytesWritten() + n > writeLimit_) {
        limitReached_ = true;
        writeFailed_ = true;
        error_ = EFBIG;
        return false;
    }
    if (mode_ == Mode::WritingMemory) {
        if (!appendToMemory(bytes, n)) writeFailed_ = true;
        return !writeFailed_;
    }
    if (capacity_ - used_ < n && !flushBuffer()) {
        writeFailed_ = true;
        return false;
    }
    // The buffer is empty here: with even one byte in it, a block this large would not have fitted
    // and the flush above would have run. That keeps the bytes in order.
    if (n >= capacity_) {
        // A large block goes straight on after what is buffered.
        if (std::fwrite(bytes, 1, n, file_.stream()) != n) {
            error_ = errno ? errno : EIO;
            writeFailed_ = true;
            return false;
        }
        flushed_ += n;
        return true;
    }
    std::memcpy(buffer_.get() + used_, bytes, n);
    used_ += n;
    return true;
}

bool FileStream::writeU16(uint16_t v) {
    // Shifts fix the order as little-endian on every machine, matching ByteReader: 0x1234 is
    // stored as 34 12.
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
    // The text also ends at its first NUL; without one, find gives npos and the minimum picks the
    // full length. With size 4, "abcdef" is stored as "abc" and one zero.
    const size_t end = std::min(text.find('\0'), text.size());
    const size_t n = std::min(end, size - 1);
    std::memcpy(buffer, text.data(), n);
    return write(buffer, size);
}

void FileStream::releaseBuffer() {
    buffer_.reset();
    capacity_ = 0;
    used_ = 0;
}

bool FileStream::close() {
    bool ok = true;
    switch (mode_) {
    case Mode::Closed: return true;
    case Mode::Reading: memory_.clear(); break;
    case Mode::WritingMemory: memory_.resize(used_); break;  // `written` keeps the bytes
    case Mode::WritingFile:
        ok = !writeFailed_ && flushBuffer();
        if (ok && !file_.commit()) {
            error_ = file_.error();
            ok = false;
        }
        // Does its work when the flush or an earlier write failed. After a failed commit the
        // SafeFile has already closed and removed its temporary file, and this returns at once.
        if (!ok) file_.abandon();
        releaseBuffer();
        break;
    }
    mode_ = Mode::Closed;
    reader_ = ByteReader();
    return ok;
}

void FileStream::abandon() {
    if (mode_ == Mode::WritingFile) file_.abandon();
    releaseBuffer();
    mode_ = Mode::Closed;
    reader_ = ByteReader();
}

} // namespace vantor
