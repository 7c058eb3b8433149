// A built-in effect restored from an arbitrary machine record, then driven by arbitrary tweak rows and
// block lengths over a loud signal: no read or write may leave the effect's storage, and nothing may
// be undefined (float-to-integer conversions of damaged parameters included).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "engine/disk/file_stream.h"
#include "engine/song/song.h"

namespace {

using namespace vantor;

constexpr size_t RECORD_SIZE = 401;
constexpr int32_t TYPES[] = {MACHINE_VANTOSC, MACHINE_DISTORTION, MACHINE_DELAY,
                             MACHINE_FILTER_2P, MACHINE_GAINER, MACHINE_FLANGER};

Song& fuzzSong() {
    static MachineFactory factory = studioMachineFactory();
    static EngineSettings settings;
    static SilentMessages messages;
    static Song song(factory, settings, messages);
    return song;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Song& song = fuzzSong();
    const int32_t type = TYPES[data[0] % std::size(TYPES)];
    std::unique_ptr<Machine> fx = song.factory().build(type, song, nullptr);
    fx->Init();
    const size_t recordBytes = std::min(size - 1, RECORD_SIZE);
    FileStream file;
    file.openMemory(std::vector<uint8_t>(data + 1, data + 1 + recordBytes));
    fx->LoadData(file);
    // The record's wires name machines of another song: keep the effect unwired.
    for (int i = 0; i < MAX_CONNECTIONS; ++i) {
        fx->inputConnected[i] = false;
        fx->outputConnected[i] = false;
    }
    song.settings().autoStop = (data[0] & 0x80) != 0;

    // Then rows of four bytes: parameter number, command, parameter, block length.
    for (size_t at = 1 + recordBytes; at + 4 <= size; at += 4) {
        PatternEntry row{NOTE_TWEAK_EFFECT, data[at], 0, data[at + 1], data[at + 2]};
        fx->Tick(0, row);
        const int32_t count = 1 + data[at + 3];
        fx->PreWork(count);
        for (int n = 0; n < count; ++n) {
            fx->left[n] = (n & 1) ? 32767.0f : -32768.0f;
            fx->right[n] = static_cast<float>(n * 200 - 25000);
        }
        fx->Work(count);
    }
    if (fx->vu < 0) std::abort();
    return 0;
}
