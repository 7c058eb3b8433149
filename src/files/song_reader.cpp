#include "engine/disk/file_stream.h"
#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "files/song_format.h"
#include "files/song_loader.h"
#include "files/wave_memory.h"
#include "plugins/native/plugin_machine.h"

namespace vantor {

namespace {

// The check walk. It measures the data of each native block whose plug-in loads by letting a
// throwaway machine of that plug-in read it, so that the whole file, plug-in blocks included, is
// checked before the song is touched; the loading walk then uses the same lengths.
class SongCheck final : public SongSink {
public:
    explicit SongCheck(Song& song) : song_(song) {}
    bool nativeDataLength(ByteReader block, size_t& length) override {
        std::unique_ptr<Machine> machine = song_.factory().build(MACHINE_PLUGIN, song_, nullptr);
        auto* plugin = dynamic_cast<PluginMachine*>(machine.get());
        const size_t at = block.position();
        if (!plugin || !plugin->measurePluginData(block, length)) return false;
        lengths[at] = length;
        return true;
    }
    void waveLayer(int32_t instrument, int32_t layer, const StoredLayer& stored, const uint8_t* left,
                   const uint8_t* right) override {
        waves.waveLayer(instrument, layer, stored, left, right);
    }
    NativeDataLengths lengths;
    WaveMemory waves;

private:
    Song& song_;
};

} // namespace

bool readSong(Song& song, FileStream& file) {
    if (!file.expect(SONG_MAGIC, sizeof SONG_MAGIC)) {
        song.messages().show("Incorrect file format", "Error");
        return false;
    }
    // The whole file is checked before the song is touched, so a damaged file changes nothing.
    const ByteReader body = file.reader();
    SongCheck check(song);
    if (const char* damage = walkSong(body, check)) {
        song.messages().show(formatMessage("The song file is damaged: %s", damage), "Error");
        return false;
    }
    // The sample memory is taken before the song is reset: a song too large for the memory there is
    // leaves the current one as it was.
    if (!check.waves.allocate()) {
        song.messages().show("There is not enough memory to load this song.", "Error");
        return false;
    }
    song.newSong();
    SongLoader loader(song, file, check.lengths, &check.waves);
    walkSong(body, loader);
    return true;
}

} // namespace vantor
