/*
 * Keeps the fill as the difference of two ever-growing byte counters; masking a counter with the
 * power-of-two capacity minus one gives its storage offset. Each side stores its own counter with
 * release and loads the other's with acquire, so bytes are in place before the count that
 * announces them, and space is reused only after the consumer has given it up.
 */
#include "engine/disk/byte_ring.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vantor {

void ByteRing::allocate(size_t capacity) {
    capacity_ = std::bit_ceil(std::max<size_t>(capacity, 1));
    storage_.reset(new uint8_t[capacity_]);
    std::memset(storage_.get(), 0, capacity_);  // every page present before the real-time side writes
    clear();
}

void ByteRing::clear() {
    written_.store(0, std::memory_order_relaxed);
    read_.store(0, std::memory_order_relaxed);
}

size_t ByteRing::room() const {
    const uint64_t used = written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire);
    return capacity_ - static_cast<size_t>(used);
}

bool ByteRing::push(const uint8_t* bytes, size_t n) {
    if (n > room()) return false;
    const uint64_t at = written_.load(std::memory_order_relaxed);
    const size_t offset = static_cast<size_t>(at & (capacity_ - 1));
    const size_t first = std::min(n, capacity_ - offset);
    std::memcpy(storage_.get() + offset, bytes, first);
    // The part that wraps to the front: with capacity 8, 6 bytes written and n 4, two bytes go to
    // offset 6 and two to offset 0.
    std::memcpy(storage_.get(), bytes + first, n - first);
    written_.store(at + n, std::memory_order_release);
    return true;
}

ByteRing::Pieces ByteRing::queued() const {
    Pieces p;
    if (capacity_ == 0) return p;
    const uint64_t from = read_.load(std::memory_order_relaxed);
    const size_t n = static_cast<size_t>(written_.load(std::memory_order_acquire) - from);
    const size_t offset = static_cast<size_t>(from & (capacity_ - 1));
    p.first = storage_.get() + offset;
    p.firstSize = std::min(n, capacity_ - offset);
    p.second = storage_.get();
    p.secondSize = n - p.firstSize;
    return p;
}

void ByteRing::release(size_t n) {
    read_.store(read_.load(std::memory_order_relaxed) + n, std::memory_order_release);
}

} // namespace vantor
