#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/disk/byte_reader.h"
#include "engine/disk/safe_file.h"

namespace vantor {

// The file stream of songs and machine records. Reading loads the whole file and reads through a
// bounded cursor; writing goes through a SafeFile (a temporary file beside the target that `close`
// renames over it only after everything was written and flushed, so a failed save never destroys the
// previous file). Writes are gathered in a buffer of the stream's own.
class FileStream {
public:
    FileStream() = default;
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Reads a whole file of at most `limit` bytes; false with `error` set.
    bool openRead(const std::string& path, uint64_t limit = uint64_t(1) << 31);
    void openMemory(std::vector<uint8_t> bytes);    // reading from bytes in memory (tests, fuzzing)
    bool create(const std::string& path);          // writing; overwriting is allowed; false with `error`
    void createMemory();                           // writing into memory; see `written`
    bool close();                                  // flush, then close (and rename into place)
    void abandon();                                // drop a file being written, keeping the old one

    bool isWriting() const { return mode_ == Mode::WritingFile || mode_ == Mode::WritingMemory; }

    // Writing fails once more than `bytes` were written in all (the reader's limit); see `limitReached`.
    void setWriteLimit(uint64_t bytes) { writeLimit_ = bytes; }
    bool limitReached() const { return limitReached_; }
    uint64_t bytesWritten() const { return flushed_ + used_; }
    // The song file these bytes are, or stand for (an autosave copy): machines name the files they
    // keep relative to its folder. Empty for bytes that stay in memory (the undo history, copies),
    // which name files by absolute paths. Kept across opens.
    void setSongPath(std::string path) { songPath_ = std::move(path); }
    const std::string& songPath() const { return songPath_; }

    // Why the last open, create, write or close failed: an errno value or NOT_A_REGULAR_FILE (0: none).
    int error() const { return error_; }

    bool read(void* target, size_t n) { return reader_.read(target, n); }
    bool expect(const void* bytes, size_t n) { return reader_.expect(bytes, n); }
    bool write(const void* bytes, size_t n);
    size_t remaining() const { return reader_.remaining(); }
    ByteReader& reader() { return reader_; }
    // Bytes read that will not be read again (a wave copied out of a song): the whole pages among them go
    // back to the system, so that a large file and what was taken from it are not held twice; they read
    // as zeros after. Bytes outside those read are left alone.
    void releaseRead(const uint8_t* bytes, size_t n);
    // The bytes written into memory (after createMemory, until the stream opens again).
    const std::vector<uint8_t>& written() const;

    bool readU8(uint8_t& v) { return reader_.readU8(v); }
    bool readBool(bool& v) { return reader_.readBool(v); }
    bool readI16(int16_t& v) { return reader_.readI16(v); }
    bool readU16(uint16_t& v) { return reader_.readU16(v); }
    bool readI32(int32_t& v) { return reader_.readI32(v); }
    bool readU32(uint32_t& v) { return reader_.readU32(v); }
    bool readF32(float& v) { return reader_.readF32(v); }

    bool writeU8(uint8_t v) { return write(&v, 1); }
    bool writeBool(bool v) { return writeU8(v ? 1 : 0); }
    bool writeI16(int16_t v) { return writeU16(static_cast<uint16_t>(v)); }
    bool writeU16(uint16_t v);
    bool writeI32(int32_t v) { return writeU32(static_cast<uint32_t>(v)); }
    bool writeU32(uint32_t v);
    bool writeF32(float v);
    // A text field of `size` bytes: the text cut to size - 1 characters, then zeros.
    bool writeText(std::string_view text, size_t size);

private:
    enum class Mode { Closed, Reading, WritingFile, WritingMemory };
    bool appendToMemory(const void* bytes, size_t n);
    bool flushBuffer();
    void releaseBuffer();

    Mode mode_ = Mode::Closed;
    mutable std::vector<uint8_t> memory_;  // the bytes read, or those written into memory (cut by `written`)
    ByteReader reader_;
    SafeFile file_;
    std::unique_ptr<uint8_t[]> buffer_;    // bytes written to a file and not yet handed on
    size_t used_ = 0;
    size_t capacity_ = 0;
    uint64_t flushed_ = 0;                 // bytes handed to the file already
    uint64_t writeLimit_ = UINT64_MAX;
    bool writeFailed_ = false;
    bool limitReached_ = false;
    int error_ = 0;
    std::string songPath_;
};

// Reads a whole file into memory. Refuses, without opening it, a path that names something other than
// a regular file (so a FIFO never blocks the reader), and refuses files larger than `limit` bytes
// (EFBIG) and files it has no memory for (ENOMEM). False with `error` set (see SafeFile).
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit = size_t(1) << 31,
                   int* error = nullptr);

} // namespace vantor
