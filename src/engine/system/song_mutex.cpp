/*
 * Builds the mutex with priority inheritance, or a default one when the protocol or that first
 * initialisation is refused; inherits_ records which one it became.
 */
#include "engine/system/song_mutex.h"

namespace vantor {

SongMutex::SongMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    inherits_ = pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT) == 0 &&
                pthread_mutex_init(&mutex_, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    if (!inherits_) pthread_mutex_init(&mutex_, nullptr);
}

SongMutex::~SongMutex() { pthread_mutex_destroy(&mutex_); }

} // namespace vantor
