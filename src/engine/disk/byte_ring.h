#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vantor {

// A ring of bytes between one producer thread and one consumer thread, without locks. The storage is
// allocated and touched once by `allocate` (not on either of those threads), so that neither push nor
// pop allocates or faults in a page; it is freed only by the destructor.
class ByteRing {
public:
    ByteRing() = default;
    ByteRing(const ByteRing&) = delete;
    ByteRing& operator=(const ByteRing&) = delete;

    // `capacity` is rounded up to a power of two. Neither side may be running.
    void allocate(size_t capacity);
    // Neither side may be running: empties the ring.
    void clear();
    size_t capacity() const { return capacity_; }

    // Producer: copies all n bytes in, or nothing when they do not fit.
    bool push(const uint8_t* bytes, size_t n);
    size_t room() const;

    // Consumer: the bytes queued, as up to two contiguous pieces in order; `release` frees the first
    // n of them.
    struct Pieces {
        const uint8_t* first = nullptr;
        size_t firstSize = 0;
        const uint8_t* second = nullptr;
        size_t secondSize = 0;
        size_t total() const { return firstSize + secondSize; }
    };
    Pieces queued() const;
    void release(size_t n);

private:
    std::unique_ptr<uint8_t[]> storage_;
    size_t capacity_ = 0;
    std::atomic<uint64_t> written_{0};  // bytes pushed, ever; stored by the producer
    std::atomic<uint64_t> read_{0};     // bytes released, ever; stored by the consumer
};

} // namespace vantor
