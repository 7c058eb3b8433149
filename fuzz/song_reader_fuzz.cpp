// Arbitrary bytes as a song file. A refused file must leave the song as it was; an accepted one must
// write a file that reads back to the same bytes, and its graph must render. Playing changes neither
// the patterns nor the tempo the song saves. The test VST plug-ins are in the path map, so their table
// entries, blocks and chunks load.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "engine/disk/file_stream.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "plugins/native/plugin_host.h"
#include "plugins/library/plugin_path_map.h"

namespace {

struct World {
    vantor::SilentMessages messages;
    vantor::Studio studio{messages};
    std::vector<uint8_t> current;  // the song as it writes itself
};

std::vector<uint8_t> written(const vantor::Song& song) {
    vantor::FileStream file;
    file.createMemory();
    if (!vantor::writeSong(song, file)) std::abort();
    return file.written();
}

bool read(vantor::Song& song, std::vector<uint8_t> bytes) {
    vantor::FileStream file;
    file.openMemory(std::move(bytes));
    return vantor::readSong(song, file);
}

// Where the patterns end in a file the song writes: magic, header, count, then each pattern.
size_t patternsEnd(const vantor::Song& song) {
    size_t end = 8 + 32 + 32 + 128 + 4 + 4 + 1 + 64 + 128 + 4 + 4 + 4;
    for (int32_t p = 0; p < std::min(song.usedPatternCount(), vantor::MAX_PATTERNS); ++p)
        end += 4 + 32 + size_t(std::clamp(song.patternLines[p], 1, vantor::MAX_LINES)) * 160;
    return end;
}

World& world() {
    static World w;
    if (w.current.empty()) {
        for (const char* name : {"vst_tone.so", "vst_gain.so", "vst_chunks.so", "mono_fx_without_name.so"})
            w.studio.pluginHost().pathMap().add(std::string(VANTOR_TEST_VST_DIR) + "/" + name, vantor::PluginKind::Vst);
        w.current = written(w.studio.song());
    }
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    vantor::Song& song = w.studio.song();
    if (!read(song, std::vector<uint8_t>(data, data + size))) {
        if (written(song) != w.current) std::abort();
        return 0;
    }
    w.current = written(song);
    if (!read(song, w.current) || written(song) != w.current) std::abort();
    vantor::Player& player = w.studio.player();
    player.start(0);
    player.render(512);
    player.stop();
    // The wire-volume and pan commands change the machines the song saves; the header (tempo
    // included) and the patterns stay as they were.
    const std::vector<uint8_t> played = written(song);
    const size_t kept = patternsEnd(song);
    if (played.size() < kept || !std::equal(played.begin(), played.begin() + ptrdiff_t(kept), w.current.begin()))
        std::abort();
    w.current = played;
    return 0;
}
