#pragma once
#include <atomic>

namespace vantor {

// A value that one thread writes and another reads without the song's lock:
// an atomic with relaxed order that reads and writes like a plain field.
template <typename T>
class Relaxed {
public:
    constexpr Relaxed() noexcept : value_(T{}) {}
    constexpr Relaxed(T v) noexcept : value_(v) {}
    Relaxed(const Relaxed& other) noexcept : value_(other.load()) {}
    Relaxed& operator=(const Relaxed& other) noexcept { store(other.load()); return *this; }
    Relaxed& operator=(T v) noexcept { store(v); return *this; }
    operator T() const noexcept { return load(); }
    T load() const noexcept { return value_.load(std::memory_order_relaxed); }
    void store(T v) noexcept { value_.store(v, std::memory_order_relaxed); }

private:
    std::atomic<T> value_;
};

// Relaxed atomic access to a plain field of the song record that the audio thread reads while the
// user-interface thread writes it without the song's lock: each access sees the field's old or new
// value, never a torn one, and the field keeps its type and place in the record.
template <typename T>
T loadRelaxed(const T& field) noexcept {
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}
template <typename T, typename V>
void storeRelaxed(T& field, V value) noexcept {
    std::atomic_ref<T>(field).store(static_cast<T>(value), std::memory_order_relaxed);
}

} // namespace vantor
