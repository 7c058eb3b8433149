#pragma once
#include <array>
#include <atomic>
#include <cstdint>

namespace vantor {

// A note for the pattern editor: 0..119 with its key and velocity (1..127), or NOTE_OFF with the
// key released.
struct EnteredNote {
    uint8_t note = 0;
    uint8_t key = 0;
    uint8_t velocity = 0;
};

// Notes for the pattern editor, handed from the MIDI back end's thread (push) to the user-interface
// thread (take). Single producer, single consumer, fixed storage; a full queue drops the note.
class NoteEntryQueue {
public:
    static constexpr uint32_t SIZE = 256;

    bool push(const EnteredNote& note) {
        const uint32_t w = write_.load(std::memory_order_relaxed);
        if (w - read_.load(std::memory_order_acquire) >= SIZE) return false;
        notes_[w % SIZE] = note;
        write_.store(w + 1, std::memory_order_release);
        return true;
    }
    bool take(EnteredNote& note) {
        const uint32_t r = read_.load(std::memory_order_relaxed);
        if (r == write_.load(std::memory_order_acquire)) return false;
        note = notes_[r % SIZE];
        read_.store(r + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<EnteredNote, SIZE> notes_{};
    std::atomic<uint32_t> write_{0};
    std::atomic<uint32_t> read_{0};
};

} // namespace vantor
