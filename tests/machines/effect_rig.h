#pragma once
#include <memory>
#include <vector>

#include "engine/disk/file_stream.h"
#include "machines/builtin_effect.h"
#include "support/test_song.h"

namespace vantor::test {

// One built-in effect in a song, fed blocks straight through its buffers (it has no inputs, so the
// input mixing leaves them as written).
template <typename T>
struct EffectRig {
    SongFixture f;
    T& fx;

    EffectRig() : fx(place()) {}

    // Runs one block with input `l` on the left and `r` on the right; returns the two outputs.
    std::pair<std::vector<float>, std::vector<float>> run(const std::vector<float>& l, const std::vector<float>& r) {
        const auto count = static_cast<int32_t>(l.size());
        fx.PreWork(count);
        std::copy(l.begin(), l.end(), fx.left.get());
        std::copy(r.begin(), r.end(), fx.right.get());
        fx.Work(count);
        return {std::vector<float>(fx.left.get(), fx.left.get() + count),
                std::vector<float>(fx.right.get(), fx.right.get() + count)};
    }
    std::vector<float> run(const std::vector<float>& both) { return run(both, both).first; }

    void tweak(uint8_t number, uint8_t command, uint8_t parameter) {
        PatternEntry e{NOTE_TWEAK_EFFECT, number, 0, command, parameter};
        fx.Tick(0, e);
    }

private:
    T& place() {
        const int32_t slot = f.song->placeMachine(std::make_unique<T>(*f.song), 0, 0);
        return f.at<T>(slot);
    }
};

// A block of `count` samples of `value`.
inline std::vector<float> constant(int32_t count, float value) { return std::vector<float>(count, value); }

// An impulse: `height` at sample 0, and −1.0 elsewhere, which the effects' +1.0 offset turns into 0.
inline std::vector<float> impulse(int32_t count, float height) {
    std::vector<float> v(count, -1.0f);
    v[0] = height;
    return v;
}

// The machine record (after the header) that a machine writes, with no wires.
inline std::vector<uint8_t> savedRecord(Machine& m) {
    FileStream file;
    file.createMemory();
    m.SaveData(file, {});
    return file.written();
}

// Offsets in the record (after the header) of the fields the built-in effects use.
constexpr size_t RECORD_SIZE = 401;
constexpr size_t RECORD_WET = 336;
constexpr size_t RECORD_QUAD = 340;  // four int32
constexpr size_t RECORD_BYTES = 356; // five bytes
constexpr size_t RECORD_TEN = 361;   // ten int32

inline int32_t getI32(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<int32_t>(uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
                                uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24);
}
inline void putI32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

inline bool loadRecord(Machine& m, std::vector<uint8_t> bytes) {
    FileStream file;
    file.openMemory(std::move(bytes));
    return m.LoadData(file);
}

} // namespace vantor::test
