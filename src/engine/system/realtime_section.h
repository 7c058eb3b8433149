#pragma once
#include <atomic>
#include <cstddef>
#include "engine/system/song_mutex.h"

#if defined(VANTOR_RTSAN)
#include <sanitizer/rtsan_interface.h>
// The runtime's entry points behind its real-time attribute, which the public header leaves out.
extern "C" void __rtsan_realtime_enter();
extern "C" void __rtsan_realtime_exit();
#endif

namespace vantor {

// Watchers of the audio thread's work: null unless a test installs them (the allocation and lock
// counters of the plain build).
struct RealtimeWatch {
    void (*enter)() = nullptr;
    void (*exit)() = nullptr;
};
inline std::atomic<const RealtimeWatch*> realtimeWatch{nullptr};

// One pass of the audio thread's work, the span in which nothing may allocate, wait, do unbuffered
// I/O or throw. The real-time sanitizer build checks every call made inside it.
class RealtimeSection {
public:
    RealtimeSection() : watch_(realtimeWatch.load(std::memory_order_acquire)) {
#if defined(VANTOR_RTSAN)
        __rtsan_realtime_enter();
#endif
        if (watch_) watch_->enter();
    }
    ~RealtimeSection() {
        if (watch_) watch_->exit();
#if defined(VANTOR_RTSAN)
        __rtsan_realtime_exit();
#endif
    }
    RealtimeSection(const RealtimeSection&) = delete;
    RealtimeSection& operator=(const RealtimeSection&) = delete;

private:
    const RealtimeWatch* watch_;
};

// The song's lock as the audio thread takes it: the one wait it is allowed, so the sanitizer is told
// to let this lock and its unlock through (and nothing else).
class AudioThreadLock {
public:
    explicit AudioThreadLock(SongMutex& m) : mutex_(m) {
#if defined(VANTOR_RTSAN)
        __rtsan_disable();
#endif
        mutex_.lock();
#if defined(VANTOR_RTSAN)
        __rtsan_enable();
#endif
    }
    ~AudioThreadLock() {
#if defined(VANTOR_RTSAN)
        __rtsan_disable();
#endif
        mutex_.unlock();
#if defined(VANTOR_RTSAN)
        __rtsan_enable();
#endif
    }
    AudioThreadLock(const AudioThreadLock&) = delete;
    AudioThreadLock& operator=(const AudioThreadLock&) = delete;

private:
    SongMutex& mutex_;
};

// Whether the song's lock is free at this moment (taken and let go at once, never waited for).
inline bool songLockIsFree(SongMutex& m) {
#if defined(VANTOR_RTSAN)
    __rtsan_disable();
#endif
    const bool free = m.try_lock();
    if (free) m.unlock();
#if defined(VANTOR_RTSAN)
    __rtsan_enable();
#endif
    return free;
}

// Keeps the program's code and constant data in memory (locked, mapped now), so that a path the
// audio thread takes for the first time, or after the system reclaimed its page, costs no page fault
// mid-period. Once per process; where the system refuses (a low locked-memory limit) nothing changes.
void lockProgramCode();

// Touches the first `bytes` of the calling thread's stack, so that a real-time thread's deepest
// calls later find its pages present instead of taking their first-touch faults mid-period. Call it
// once on the thread, before its real-time work.
inline constexpr size_t STACK_PREFAULT_BYTES = size_t(256) << 10;
void prefaultStack(size_t bytes = STACK_PREFAULT_BYTES);

} // namespace vantor
