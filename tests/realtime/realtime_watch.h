#pragma once
#include <cstdint>
#include "engine/system/song_mutex.h"
#include <string>

namespace vantor::test {

// What the audio thread did inside its real-time sections that it must not: heap calls (malloc,
// calloc, realloc, free) and mutex locks other than the song's. Counted in the plain build by
// interposing those functions; in a sanitizer build the interposer is left out (`counting` is false)
// and the real-time sanitizer, where present, stops the program on the first such call.
struct RealtimeFaults {
    uint64_t allocations = 0;
    uint64_t locks = 0;
    uint64_t sections = 0;
    std::string first;  // the first fault's function
};

class RealtimeWatchScope {
public:
    // Watches every real-time section from now on; `songLock` is the one lock allowed.
    explicit RealtimeWatchScope(SongMutex& songLock);
    ~RealtimeWatchScope();
    RealtimeFaults faults() const;
    static bool counting();
};

} // namespace vantor::test
