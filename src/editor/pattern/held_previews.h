#pragma once
#include <array>
#include <cstdint>

namespace vantor {

// The notes previewed by keys still held: which machine slot and track each key played, so that
// the key's release stops exactly those, unless a later key has taken the same track of the same
// machine since. Fixed storage; the oldest entry gives way when it is full. User-interface thread.
class HeldPreviews {
public:
    static constexpr int32_t CAPACITY = 64;

    void add(int32_t key, int32_t slot, int32_t track);
    // Forgets `key`'s entries, calling stop(slot, track) for each one no later key took over.
    template <typename Stop>
    void release(int32_t key, Stop stop) {
        for (int32_t i = 0; i < count_; ++i)
            if (held_[i].key == key && !takenLater(i)) stop(held_[i].slot, held_[i].track);
        forget(key);
    }
    // Every key's release at once (the keyboard went elsewhere while keys were held).
    template <typename Stop>
    void releaseAll(Stop stop) {
        while (count_ > 0) release(held_[0].key, stop);
    }
    bool holds(int32_t key) const;

private:
    struct Held {
        int32_t key, slot, track;
    };
    bool takenLater(int32_t i) const;
    void forget(int32_t key);

    std::array<Held, CAPACITY> held_{};
    int32_t count_ = 0;
};

} // namespace vantor
