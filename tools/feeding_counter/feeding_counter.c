// A measuring aid, loaded with LD_PRELOAD into vantor-cli play: finds the feeding thread (the thread
// that asks an ALSA PCM for its space) and counts, on that thread only, heap calls, mutex locks,
// condition waits and the passes' ALSA calls. Writes the counts per second to the file named by
// FEEDING_COUNTER_OUT (standard error when unset) at exit, and the thread's id to
// FEEDING_COUNTER_TID_FILE as soon as it is found (for strace -c -p).
#define _GNU_SOURCE
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void __libc_free(void*);

static _Atomic pid_t feeder;
static _Atomic long heapCalls, mutexLocks, condWaits, pcmCalls;
static double firstSeen, lastSeen;
static __thread pid_t ownTid;
// The mutexes locked on the feeding thread, with their counts (the song's lock among them).
enum { MUTEX_SLOTS = 8 };
static pthread_mutex_t* mutexes[MUTEX_SLOTS];
static long mutexCounts[MUTEX_SLOTS];

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int onFeeder(void) {
    if (feeder == 0) return 0;
    if (ownTid == 0) ownTid = gettid();
    return ownTid == feeder;
}

// Heap calls are counted from one second after the first pass to the last pass: the steady state,
// without the thread's start and end.
static void noteHeapCall(void) {
    if (!onFeeder()) return;
    const double t = now();
    if (t > firstSeen + 1.0 && t <= lastSeen) ++heapCalls;
}

static void noteMutex(pthread_mutex_t* m) {
    if (!onFeeder()) return;
    ++mutexLocks;
    for (int i = 0; i < MUTEX_SLOTS; ++i) {
        if (mutexes[i] == m || mutexes[i] == NULL) {
            mutexes[i] = m;
            ++mutexCounts[i];
            return;
        }
    }
}

static void notePcmCall(void) {
    pid_t none = 0;
    if (ownTid == 0) ownTid = gettid();
    if (atomic_compare_exchange_strong(&feeder, &none, ownTid)) {
        firstSeen = now();
        const char* path = getenv("FEEDING_COUNTER_TID_FILE");
        FILE* f = path ? fopen(path, "w") : NULL;
        if (f) {
            fprintf(f, "%d\n", (int)ownTid);
            fclose(f);
        }
    }
    if (onFeeder()) {
        ++pcmCalls;
        lastSeen = now();
    }
}

void* malloc(size_t n) {
    noteHeapCall();
    return __libc_malloc(n);
}
void* calloc(size_t c, size_t n) {
    noteHeapCall();
    return __libc_calloc(c, n);
}
void* realloc(void* p, size_t n) {
    noteHeapCall();
    return __libc_realloc(p, n);
}
void free(void* p) {
    if (p) noteHeapCall();
    __libc_free(p);
}

#define FORWARD(ret, name, params, args, count)              \
    ret name params {                                        \
        static ret(*real) params;                            \
        if (!real) real = (ret(*) params)dlsym(RTLD_NEXT, #name); \
        count;                                               \
        return real args;                                    \
    }

FORWARD(int, pthread_mutex_lock, (pthread_mutex_t * m), (m), noteMutex(m))
FORWARD(int, pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t),
        if (onFeeder()) ++condWaits)
FORWARD(int, pthread_cond_clockwait,
        (pthread_cond_t * c, pthread_mutex_t* m, clockid_t k, const struct timespec* t), (c, m, k, t),
        if (onFeeder()) ++condWaits)
FORWARD(snd_pcm_sframes_t, snd_pcm_avail, (snd_pcm_t * p), (p), notePcmCall())
FORWARD(snd_pcm_sframes_t, snd_pcm_avail_update, (snd_pcm_t * p), (p), notePcmCall())

__attribute__((destructor)) static void report(void) {
    const double seconds = lastSeen - firstSeen;
    if (feeder == 0 || seconds <= 0) return;
    const char* path = getenv("FEEDING_COUNTER_OUT");
    FILE* out = path ? fopen(path, "w") : stderr;
    if (!out) return;
    fprintf(out, "feeding thread %d over %.1f s: %.1f heap calls/s (steady), %.1f mutex locks/s, %.1f condition waits/s, "
                 "%.1f space queries/s\n",
            (int)feeder, seconds, heapCalls / seconds, mutexLocks / seconds, condWaits / seconds, pcmCalls / seconds);
    for (int i = 0; i < MUTEX_SLOTS && mutexes[i]; ++i)
        fprintf(out, "  mutex %d: %.1f locks/s\n", i + 1, mutexCounts[i] / seconds);
    if (out != stderr) fclose(out);
}
