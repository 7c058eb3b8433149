// An LV2 machine's block from arbitrary bytes: the block reader must stay inside the input, a tail
// it accepts must write back to the same bytes, the state inside it is checked as the state reader
// checks it, and renaming its file names keeps a whole state whole. The machine reading the whole
// block finds no plug-in (an empty search path), so every input also takes the path of a missing
// plug-in.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "engine/disk/byte_reader.h"
#include "engine/disk/file_stream.h"
#include "engine/song/song.h"
#include "plugins/lv2/lv2_effect.h"
#include "plugins/lv2/lv2_song_block.h"
#include "plugins/lv2/lv2_state.h"
#include "plugins/lv2/lv2_world.h"

namespace {

using namespace vantor;

struct Host {
    Lv2World world{"/nonexistent-lv2-path"};
    MachineFactory factory = studioMachineFactory();
    EngineSettings settings;
    SilentMessages messages;
    Song song{factory, settings, messages};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Host host;
    ByteReader reader(data, size);
    Lv2BlockTail tail;
    if (readLv2BlockTail(reader, tail)) {
        if (encodeLv2BlockTail(tail) != std::vector<uint8_t>(data, data + size)) std::abort();
        // A whole state with its file names renamed for a song in another folder stays whole.
        if (Lv2State::wellFormed(tail.state.data(), tail.state.size())) {
            const std::vector<uint8_t> moved = movedLv2BlockTail(encodeLv2BlockTail(tail), "/a/s.vnt", "/b/s.vnt");
            ByteReader again(moved.data(), moved.size());
            Lv2BlockTail movedTail;
            if (!readLv2BlockTail(again, movedTail) ||
                !Lv2State::wellFormed(movedTail.state.data(), movedTail.state.size()))
                std::abort();
        }
    }
    Lv2State::wellFormed(data, size);

    FileStream file;
    file.openMemory(std::vector<uint8_t>(data, data + size));
    Lv2Effect machine(host.song, host.world);
    if (machine.LoadData(file)) std::abort();  // no plug-in can load
    if (file.reader().position() > size) std::abort();
    return 0;
}
