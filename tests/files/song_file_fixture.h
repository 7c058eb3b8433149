#pragma once
#include <memory>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "engine/disk/file_stream.h"
#include "files/song_file.h"
#include "machines/dummy.h"
#include "support/song_bytes.h"
#include "support/test_song.h"

namespace vantor::test {

// A song with every studio machine type, writing to and reading from memory.
struct FileFixture : SongFixture {
    explicit FileFixture(int32_t rate = 44100) : SongFixture(rate) { factory = studioMachineFactory(); }

    std::vector<uint8_t> save() {
        FileStream file;
        file.createMemory();
        EXPECT_TRUE(writeSong(*song, file));
        return file.written();
    }
    bool load(std::vector<uint8_t> bytes) {
        FileStream file;
        file.openMemory(std::move(bytes));
        return readSong(*song, file);
    }
    int32_t addDummy(const char* name, int32_t x = 0, int32_t y = 0) {
        const int32_t slot = song->placeMachine(std::make_unique<Dummy>(*song), x, y);
        std::snprintf(song->machines[slot]->name, sizeof song->machines[slot]->name, "%s", name);
        return slot;
    }
    Machine& at(int32_t slot) { return *song->machines[slot]; }
    // The volume of the wire from source into destination, or -1 when there is none.
    float wireVolume(int32_t source, int32_t destination) {
        const Machine* d = song->machine(destination);
        for (int i = 0; d && i < MAX_CONNECTIONS; ++i)
            if (d->inputConnected[i] && d->inputs[i] == source) return d->inputVolume[i];
        return -1.0f;
    }
};

inline int32_t i32At(const std::vector<uint8_t>& b, size_t at) {
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

inline void setI32At(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}

// Offsets in the song header (after the magic).
constexpr size_t AT_TITLE = 8;
constexpr size_t AT_BPM = 8 + 32 + 32 + 128;
constexpr size_t AT_TICK_LENGTH = AT_BPM + 4;
constexpr size_t AT_PLAY_ORDER = AT_TICK_LENGTH + 4 + 1 + 64;
constexpr size_t AT_PLAY_LENGTH = AT_PLAY_ORDER + 128;
constexpr size_t AT_TRACKS = AT_PLAY_LENGTH + 4;
constexpr size_t AT_PATTERN_COUNT = AT_TRACKS + 4;
constexpr size_t AT_FIRST_PATTERN = AT_PATTERN_COUNT + 4;
// In a new song (one pattern of 64 lines): the first wave layer's length.
constexpr size_t AT_FIRST_LAYER_OF_NEW_SONG = AT_FIRST_PATTERN + 4 + 32 + 64 * 160 + 4 + 22440 + 4;

} // namespace vantor::test
