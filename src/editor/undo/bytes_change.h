#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "editor/undo/change.h"

namespace vantor {

// A piece of the song that can be written out as bytes and written back from them: a sequence, a
// text, an instrument, a machine's state. `read` serialises the piece; `write` puts a serialised
// state back. Two changes with the same non-null `key` are of the same piece (for merging).
class BytesChange final : public Change {
public:
    using Read = std::function<std::vector<uint8_t>()>;
    using Write = std::function<void(std::span<const uint8_t>)>;

    BytesChange(Read read, Write write, uint32_t refresh, SongMutex* lock = nullptr, const void* key = nullptr);
    // A fixed run of bytes in memory (an array field of the song).
    BytesChange(void* bytes, size_t size, uint32_t refresh, SongMutex* lock = nullptr);

    bool capture() override;
    void revert() override { write_(before_); }
    void apply() override { write_(after_); }
    size_t bytes() const override;
    bool absorb(Change& later) override;

private:
    Read read_;
    Write write_;
    const void* key_;
    std::vector<uint8_t> before_;
    std::vector<uint8_t> after_;
};

} // namespace vantor
