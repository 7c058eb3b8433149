/*
 * Counts heap calls and mutex locks made by a thread while it is inside a real-time section.
 * Creating a scope clears the counters and publishes two hooks, which raise and lower a per-thread
 * flag as sections begin and end. The replaced C functions test that flag, note a fault if it is
 * set, and then pass the call on to glibc. The counters are shared by the whole program, so only
 * one scope may exist at a time.
 */
#include "realtime/realtime_watch.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <pthread.h>

#include "engine/system/realtime_section.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The tests are nested because a compiler without `__has_feature` could not parse the inner line.
#define VANTOR_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(VANTOR_RTSAN)
#define VANTOR_SANITIZED 1
#endif

namespace vantor::test {
namespace {
// Per thread, so heap calls of other threads go uncounted while the audio thread is in a section.
thread_local bool inSection = false;
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> locks{0};
std::atomic<uint64_t> sections{0};
std::atomic<const char*> firstFault{nullptr};
std::atomic<pthread_mutex_t*> allowed{nullptr};

// Runs inside malloc itself, so it must neither allocate nor lock. The exchange succeeds only
// while `firstFault` is null, which keeps the earliest name.
[[maybe_unused]] void note(std::atomic<uint64_t>& counter, const char* what) {
    counter.fetch_add(1, std::memory_order_relaxed);
    const char* none = nullptr;
    firstFault.compare_exchange_strong(none, what);
}

const RealtimeWatch WATCH{[] {
                              inSection = true;
                              sections.fetch_add(1, std::memory_order_relaxed);
                          },
                          [] { inSection = false; }};
} // namespace

#if !defined(VANTOR_SANITIZED)
bool RealtimeWatchScope::counting() { return true; }
#else
bool RealtimeWatchScope::counting() { return false; }
#endif

RealtimeWatchScope::RealtimeWatchScope(SongMutex& songLock) {
    allocations = 0;
    locks = 0;
    sections = 0;
    firstFault = nullptr;
    allowed = songLock.native_handle();
    // Stored last, with release order, so that a thread acquiring the pointer also sees the
    // cleared counters and the allowed lock.
    realtimeWatch.store(&WATCH, std::memory_order_release);
}

RealtimeWatchScope::~RealtimeWatchScope() { realtimeWatch.store(nullptr, std::memory_order_release); }

RealtimeFaults RealtimeWatchScope::faults() const {
    RealtimeFaults f;
    f.allocations = allocations.load();
    f.locks = locks.load();
    f.sections = sections.load();
    if (const char* what = firstFault.load()) f.first = what;
    return f;
}

} // namespace vantor::test

#if !defined(VANTOR_SANITIZED)
// The interposers: every library's calls reach these first.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
    if (vantor::test::inSection) vantor::test::note(vantor::test::allocations, "malloc");
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
    if (vantor::test::inSection) vantor::test::note(vantor::test::allocations, "calloc");
    return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
    if (vantor::test::inSection) vantor::test::note(vantor::test::allocations, "realloc");
    return __libc_realloc(p, n);
}
void free(void* p) {
    // Freeing null does no heap work and is not counted.
    if (p && vantor::test::inSection) vantor::test::note(vantor::test::allocations, "free");
    __libc_free(p);
}

// glibc's own lock under its versioned name, which this definition does not replace.
int vantorRealMutexLock(pthread_mutex_t*);
// Calling `pthread_mutex_lock` by its plain name would come back to the function below without
// end.
__asm__(".symver vantorRealMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
int pthread_mutex_lock(pthread_mutex_t* m) {
    if (vantor::test::inSection && m != vantor::test::allowed.load(std::memory_order_relaxed))
        vantor::test::note(vantor::test::locks, "pthread_mutex_lock");
    return vantorRealMutexLock(m);
}
}
#endif
