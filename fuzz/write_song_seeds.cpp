// Writes the song reader's seed corpus: a new song, a song using every section, an older file that
// ends after its machines, one naming missing native and VST plug-ins, and one playing the test VST
// plug-ins (an instrument through an effect with program chunks).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/core/long_lived_objects.h"
#include "engine/disk/file_stream.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "plugins/vst/vst_machine.h"
#include "support/song_bytes.h"

namespace {

using namespace vantor;

// Builds songs in memory and writes each as a seed file, all through one Studio's song. The new
// song is saved first, then fillSong extends it and its bytes become the base for the full, old
// and plugins seeds, which are edited as bytes and leave the song alone. After newSong the same
// object is reused for the VST seed. Failures are gathered in one flag, so the remaining seeds are
// still attempted and the exit code reports the result.
std::vector<uint8_t> written(const Song& song) {
    FileStream file;
    file.createMemory();
    writeSong(song, file);
    return file.written();
}

bool put(const std::filesystem::path& dir, const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

void fillSong(Song& s) {
    std::strcpy(s.title, "Seed");
    s.playLength = 3;
    s.playOrder[1] = 1;
    s.playOrder[2] = 2;
    s.resizePattern(1, "Short", 8, false);
    s.cell(0, 0, 0) = PatternEntry{48, 0, 0, 0, 0};
    s.cell(1, 3, 2) = PatternEntry{NOTE_TWEAK_EFFECT, 1, 0, 0x01, 0x00};
    s.cell(2, 5, 1) = PatternEntry{NOTE_EMPTY, 255, 255, 0xFF, 140};
    std::strcpy(s.instruments[0].name, "Seed wave");
    WaveLayer& w = s.instruments[0].layers[0];
    w.dataLeft.reset(new int16_t[64]());
    w.dataRight.reset(new int16_t[64]());
    // A rising ramp that stays within 16 bits: -16384 at frame 0, 0 at frame 32 and 15872 at frame
    // 63.
    for (int i = 0; i < 64; ++i) w.dataLeft[i] = w.dataRight[i] = int16_t(i * 512 - 16384);
    w.length = 64;
    w.stereo = true;
    w.loopType = LOOP_FORWARD;
    w.loopEnd = 64;
    // A Sampler playing the wave through every built-in effect and a Dummy.
    int32_t last = 0;
    for (int32_t type : {MACHINE_SAMPLER, MACHINE_DUMMY, MACHINE_GAINER, MACHINE_DELAY, MACHINE_DISTORTION,
                         MACHINE_FLANGER, MACHINE_FILTER_2P, MACHINE_VANTOSC, MACHINE_DUMMY}) {
        // createMachine leaves the new machine in selectedMachine, which is how the chain finds
        // its next link. A type that can't be created is skipped and last stays put, so the next
        // machine is wired to the one before the gap.
        if (!s.createMachine(type, 10 * type, 20, nullptr)) continue;
        if (last > 0) s.connect(last, s.selectedMachine);
        last = s.selectedMachine;
    }
    s.connect(last, 0);
    // These numbers count on the nine machines taking slots 1 to 9 in list order: the Sampler is
    // 1, and the eight after it fill the effect buses as 2 to 9.
    s.generatorBus[0] = 1;
    for (int32_t b = 0; b < 8; ++b) s.effectBus[b] = static_cast<uint8_t>(b + 2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    SilentMessages messages;
    Studio studio(messages);
    Song& song = studio.song();
    bool ok = put(dir, "new.vnt", written(song));
    fillSong(song);
    const std::vector<uint8_t> full = written(song);
    // The call stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, one failed seed would suppress the later ones.
    ok = put(dir, "full.vnt", full) && ok;
    std::vector<uint8_t> old = full;
    test::cutAfterMachines(old);
    ok = put(dir, "old.vnt", old) && ok;
    std::vector<uint8_t> plugins = full;
    ok = test::makeNativeBlock(plugins, 4, "missing.so", {1, 2, 3}, {9, 8, 7}) && ok;
    ok = test::makeVstBlock(plugins, 2, MACHINE_VST_EFFECT, 0) && ok;
    ok = test::addVstEntry(plugins, "missing-vst.so", {0.5f}) && ok;
    ok = put(dir, "plugins.vnt", plugins) && ok;
    song.newSong();
    const std::string vst = VANTOR_TEST_VST_DIR;
    if (song.createMachine(MACHINE_VST_INSTRUMENT, 10, 10, (vst + "/vst_tone.so").c_str())) {
        // Kept now, because creating the effect moves selectedMachine on to it, and both the wire
        // and the generator bus still need the instrument's index.
        const int32_t synth = song.selectedMachine;
        if (song.createMachine(MACHINE_VST_EFFECT, 50, 10, (vst + "/vst_chunks.so").c_str()))
            song.connect(synth, song.selectedMachine) && song.connect(song.selectedMachine, 0);
        song.generatorBus[0] = static_cast<uint8_t>(synth);
        song.cell(0, 0, 0) = PatternEntry{48, 0, 0, 0x0C, 0x60};
        song.cell(0, 2, 0) = PatternEntry{NOTE_TWEAK, 0, 0, 0x40, 0x00};
        song.cell(0, 4, 0) = PatternEntry{NOTE_OFF, 255, 0, 0, 0};
        ok = put(dir, "vst.vnt", written(song)) && ok;
    } else {
        ok = false;
    }
    if (!ok) std::fprintf(stderr, "write_song_seeds: could not write the seeds into %s\n", argv[1]);
    return ok ? 0 : 1;
}
