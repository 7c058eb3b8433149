// Arbitrary bytes as a native plug-in machine's block, loaded into a machine and as the block of a
// song's only machine. A block whose library loads must render, save and load again; a song the
// reader refuses must leave the song as it was.
#include <cstdlib>

#include "engine/player/player.h"
#include "native_block_support.h"
#include "plugins/library/dynamic_library.h"
#include "plugins/native/plugin_machine.h"

namespace {

struct World {
    World() {
        fuzzing::addLibraries(studio.pluginHost());
        // Held open, so that each load is a reference rather than a fresh mapping of the library.
        for (const auto& [name, path] : studio.pluginHost().pathMap().entries(vantor::PluginKind::Native)) keep[keptCount++].open(path);
        frame = fuzzing::songFrame(studio.song());
        empty = saved(studio.song());
    }
    static std::vector<uint8_t> saved(const vantor::Song& song) {
        vantor::FileStream file;
        file.createMemory();
        if (!vantor::writeSong(song, file)) std::abort();
        return file.written();
    }
    vantor::SilentMessages messages;
    vantor::Studio studio{messages};
    fuzzing::SongFrame frame;
    std::vector<uint8_t> empty;
    vantor::DynamicLibrary keep[fuzzing::LIBRARY_COUNT];
    int keptCount = 0;
};

World& world() {
    static World w;
    return w;
}

void loadIntoMachine(World& w, const std::vector<uint8_t>& block) {
    vantor::Song& song = w.studio.song();
    vantor::PluginMachine machine(song, w.studio.pluginHost());
    vantor::FileStream in;
    in.openMemory(block);
    if (!machine.LoadData(in)) return;
    for (int i = 0; i < 3; ++i) {
        machine.PreWork(256);
        machine.Work(256);
    }
    vantor::FileStream out;
    out.createMemory();
    if (!machine.SaveData(out, {})) std::abort();
    vantor::PluginMachine again(song, w.studio.pluginHost());
    vantor::FileStream back;
    back.openMemory(out.written());
    if (!again.LoadData(back) || back.remaining() != 0) std::abort();
}

void loadAsSong(World& w, const std::vector<uint8_t>& block) {
    std::vector<uint8_t> bytes = w.frame.before;
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.insert(bytes.end(), w.frame.after.begin(), w.frame.after.end());
    vantor::Song& song = w.studio.song();
    vantor::FileStream file;
    file.openMemory(std::move(bytes));
    if (!vantor::readSong(song, file)) {
        if (World::saved(song) != w.empty) std::abort();
        return;
    }
    w.studio.player().start(0);
    w.studio.player().render(512);
    w.studio.player().stop();
    song.newSong();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    const std::vector<uint8_t> block = fuzzing::blockOf(data, size);
    loadIntoMachine(w, block);
    loadAsSong(w, block);
    return 0;
}
