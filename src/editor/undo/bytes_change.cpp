/*
 * Holds two byte snapshots of one piece of the song, read at construction and at capture, and
 * compares them to tell whether the edit changed it.
 */
#include "editor/undo/bytes_change.h"

#include <cstring>

namespace vantor {

// before_ is filled by calling read_, which works because read_ is declared, and so initialised,
// earlier.
BytesChange::BytesChange(Read read, Write write, uint32_t refresh, SongMutex* lock, const void* key)
    : Change(lock, refresh), read_(std::move(read)), write_(std::move(write)), key_(key), before_(read_()) {}

// The address doubles as the key, so later changes of the same run can merge.
BytesChange::BytesChange(void* bytes, size_t size, uint32_t refresh, SongMutex* lock)
    : BytesChange(
          [bytes, size] {
              const auto* p = static_cast<const uint8_t*>(bytes);
              return std::vector<uint8_t>(p, p + size);
          },
          [bytes, size](std::span<const uint8_t> state) {
              if (state.size() == size) std::memcpy(bytes, state.data(), size);
          },
          refresh, lock, bytes) {}

bool BytesChange::capture() {
    after_ = read_();
    // bytes() counts capacity, so spare room is given back first.
    before_.shrink_to_fit();
    after_.shrink_to_fit();
    return after_ != before_;
}

size_t BytesChange::bytes() const { return sizeof(*this) + before_.capacity() + after_.capacity(); }

bool BytesChange::absorb(Change& later) {
    auto* same = dynamic_cast<BytesChange*>(&later);
    if (!same || !key_ || same->key_ != key_) return false;
    after_ = std::move(same->after_);
    return true;
}

} // namespace vantor
