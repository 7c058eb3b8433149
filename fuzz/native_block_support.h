#pragma once
// The native plug-in block fuzzer's input: one byte choosing the library (an example machine, the
// probe, or a name taken from the input), then the block after its library name. The fuzzer loads
// the block into a machine, and also as the only machine of a song.
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "engine/disk/file_stream.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "plugins/native/native_song_block.h"
#include "plugins/native/plugin_host.h"
#include "support/song_bytes.h"

namespace fuzzing {

inline const char* const LIBRARIES[] = {"ember_synth.so", "hall_reverb.so", "ensemble_chorus.so",
                                        "probe_generator.so"};
constexpr int LIBRARY_COUNT = 4;

inline void addLibraries(vantor::PluginHost& host) {
    for (int i = 0; i < 3; ++i)
        host.pathMap().add(std::string(VANTOR_PLUGIN_OUTPUT_DIR) + "/" + LIBRARIES[i], vantor::PluginKind::Native);
    host.pathMap().add(std::string(VANTOR_TEST_PLUGIN_DIR) + "/" + LIBRARIES[3], vantor::PluginKind::Native);
}

// The block an input stands for, from its library name on.
inline std::vector<uint8_t> blockOf(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block;
    if (size == 0) return block;
    const uint8_t choice = data[0];
    if (choice < LIBRARY_COUNT) {
        vantor::test::putText(block, LIBRARIES[choice], vantor::NATIVE_LIBRARY_NAME_SIZE);
        block.insert(block.end(), data + 1, data + size);
    } else {
        block.assign(data + 1, data + size);
    }
    return block;
}

// A new song with one machine in slot 1 whose record the fuzzer replaces: the bytes before the
// record (its type already 8) and after it.
struct SongFrame {
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
};

inline SongFrame songFrame(vantor::Song& song) {
    song.newSong();
    song.createMachine(vantor::MACHINE_DUMMY, 10, 10, nullptr);
    song.connect(1, 0);
    vantor::FileStream file;
    file.createMemory();
    vantor::writeSong(song, file);
    const std::vector<uint8_t>& bytes = file.written();
    const vantor::test::SongFileLayout layout = vantor::test::layoutOf(bytes);
    const vantor::MachineRecordSpan& record = layout.records.at(1);
    SongFrame frame;
    frame.before.assign(bytes.begin(), bytes.begin() + record.offset);
    frame.after.assign(bytes.begin() + record.offset + record.size, bytes.end());
    frame.before[record.offset - 4] = uint8_t(vantor::MACHINE_PLUGIN);  // the type's low byte; the rest is 0
    song.newSong();
    return frame;
}

} // namespace fuzzing
