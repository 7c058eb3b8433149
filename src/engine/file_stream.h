#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/byte_reader.h"

namespace vantor {

// The file stream of songs and machine records. Reading loads the whole file and reads through a
// bounded cursor; writing goes to a temporary file beside the target that `close` renames over it only
// after everything was written and flushed, so a failed save never destroys the previous file.
class FileStream {
public:
    FileStream() = default;
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    bool openRead(const std::string& path);
    void openMemory(std::vector<uint8_t> bytes);    // reading from bytes in memory (tests, fuzzing)
    bool create(const std::string& path);          // writing; overwriting is allowed
    void createMemory();                           // writing into memory; see `written`
    bool close();                                  // flush, then close (and rename into place)
    void abandon();                                // drop a file being written, keeping the old one

    bool isReading() const { return mode_ == Mode::Reading; }
    bool isWriting() const { return mode_ == Mode::WritingFile || mode_ == Mode::WritingMemory; }

    bool read(void* target, size_t n) { return reader_.read(target, n); }
    bool expect(const void* bytes, size_t n) { return reader_.expect(bytes, n); }
    bool write(const void* bytes, size_t n);
    size_t remaining() const { return reader_.remaining(); }
    ByteReader& reader() { return reader_; }
    const std::vector<uint8_t>& written() const { return memory_; }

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
    Mode mode_ = Mode::Closed;
    std::vector<uint8_t> memory_;
    ByteReader reader_;
    std::FILE* file_ = nullptr;
    std::string target_;
    std::string temporary_;
    bool writeFailed_ = false;
};

// Reads a whole file into memory, refusing files larger than `limit` bytes.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit = size_t(1) << 31);

} // namespace vantor
