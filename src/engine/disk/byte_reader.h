#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace vantor {

// A bounded little-endian cursor over bytes it does not own. No read goes past the end: a read that
// cannot be satisfied in full consumes nothing, zero-fills its target and returns false.
// Sub-readers hand out bounded views of a chunk.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    size_t size() const { return size_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }
    const uint8_t* data() const { return data_; }
    const uint8_t* current() const { return data_ + pos_; }

    bool seek(size_t pos) {
        if (pos > size_) return false;
        pos_ = pos;
        return true;
    }
    bool skip(size_t n) {
        if (n > remaining()) return false;
        pos_ += n;
        return true;
    }

    bool read(void* target, size_t n) {
        if (n > remaining()) {
            if (n > 0) std::memset(target, 0, n);
            return false;
        }
        if (n > 0) std::memcpy(target, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    // Reads as much of n as there is, zero-filling the rest; returns the bytes read.
    size_t readPartial(void* target, size_t n) {
        const size_t got = n < remaining() ? n : remaining();
        if (got > 0) std::memcpy(target, data_ + pos_, got);
        if (n > got) std::memset(static_cast<uint8_t*>(target) + got, 0, n - got);
        pos_ += got;
        return got;
    }
    // Reads n bytes one at a time and fails at the first that differs from `expected`.
    bool expect(const void* expected, size_t n) {
        const auto* e = static_cast<const uint8_t*>(expected);
        for (size_t i = 0; i < n; ++i) {
            if (atEnd() || data_[pos_] != e[i]) return false;
            ++pos_;
        }
        return true;
    }
    bool expect(std::string_view text) { return expect(text.data(), text.size()); }

    bool readU8(uint8_t& v) { return read(&v, 1); }
    bool readBool(bool& v) {
        uint8_t b = 0;
        const bool ok = readU8(b);
        v = b != 0;
        return ok;
    }
    bool readU16(uint16_t& v) { return readLE(v); }
    bool readI16(int16_t& v) { return readLE(v); }
    bool readU32(uint32_t& v) { return readLE(v); }
    bool readI32(int32_t& v) { return readLE(v); }
    bool readF32(float& v) {
        uint32_t bits = 0;
        const bool ok = readU32(bits);
        std::memcpy(&v, &bits, 4);
        return ok;
    }
    uint16_t readBE16(bool& ok) { uint8_t b[2]; ok = read(b, 2) && ok; return uint16_t(b[0] << 8 | b[1]); }
    uint32_t readBE32(bool& ok) {
        uint8_t b[4];
        ok = read(b, 4) && ok;
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    }

    // A bounded view of the next n bytes (cut at the end), advancing past them.
    ByteReader sub(size_t n) {
        const size_t got = n < remaining() ? n : remaining();
        ByteReader r(data_ + pos_, got);
        pos_ += got;
        return r;
    }

private:
    template <typename T>
    bool readLE(T& v) {
        uint8_t b[sizeof(T)];
        if (!read(b, sizeof(T))) {
            v = 0;
            return false;
        }
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | (U(b[i]) << (8 * i)));
        v = static_cast<T>(u);
        return true;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
};

} // namespace vantor
