#pragma once
#include <pthread.h>

namespace vantor {

// The song's lock: a mutex with priority inheritance, so that a real-time audio thread waiting for it
// lends its priority to the thread holding it instead of waiting behind every thread the system runs
// first. Lockable like std::mutex (std::lock_guard, std::unique_lock, std::scoped_lock). Where the
// system has no priority-inheriting mutexes it is a plain one.
class SongMutex {
public:
    SongMutex();
    ~SongMutex();
    SongMutex(const SongMutex&) = delete;
    SongMutex& operator=(const SongMutex&) = delete;

    void lock() { pthread_mutex_lock(&mutex_); }
    bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
    void unlock() { pthread_mutex_unlock(&mutex_); }
    pthread_mutex_t* native_handle() { return &mutex_; }
    // Whether waiters lend their priority to the holder.
    bool inheritsPriority() const { return inherits_; }

private:
    pthread_mutex_t mutex_;
    bool inherits_ = false;
};

} // namespace vantor
