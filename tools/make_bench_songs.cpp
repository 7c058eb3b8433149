// Writes the benchmark songs into the folder given: bench16.vnt and bench64.vnt with spline interpolation,
// bench16-linear.vnt and bench64-linear.vnt with linear interpolation. Samplers of 16 voices, one per 16 voices; voice `ch` plays its own instrument, a 20,000-frame looping
// 16-bit saw with a little noise, from the first lines on with note 24 + (7 * ch mod 37), held for 512
// lines at 125 BPM and 4 ticks per beat (61.44 s), filter off, panned alternately left and right (even
// voices at 64, odd ones at 192) at a level that neither clips nor differs from the peer's render of the
// equivalent module (bench/compare_render.sh) by more than half a decibel of RMS.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/core/long_lived_objects.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"
#include "sampler/sampler.h"

namespace {

using namespace vantor;

constexpr int32_t SAW_FRAMES = 20000;
constexpr int32_t PATTERN_LINES = 128;
constexpr int32_t SONG_PATTERNS = 4;  // 512 lines
// Layer volumes (percent) of the 16- and 64-voice songs. The voices start in phase, so the first
// milliseconds are the loudest; the 64-voice mix is the louder one for that.
constexpr uint16_t VOLUME_16 = 27;
constexpr uint16_t VOLUME_64 = 8;

// Deterministic noise in [0, 1).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / 16777216.0;
    }

private:
    uint32_t state_;
};

void fillSaw(WaveLayer& layer, int32_t ch) {
    constexpr int32_t PERIODS[] = {80, 100, 125, 160, 200};  // each divides 20,000
    const int32_t period = PERIODS[ch % 5];
    Noise noise(static_cast<uint32_t>(ch));
    layer.length = SAW_FRAMES;
    layer.dataLeft.reset(new int16_t[SAW_FRAMES]);
    for (int32_t i = 0; i < SAW_FRAMES; ++i) {
        const double phase = static_cast<double>(i % period) / period;
        const double v = (2.0 * phase - 1.0) * 0.5 + (noise.next() - 0.5) * 0.1;
        layer.dataLeft[i] = static_cast<int16_t>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, v * 32767.0))));
    }
    layer.loopType = LOOP_FORWARD;
    layer.loopStart = 0;
    layer.loopEnd = SAW_FRAMES;
}

bool writeBenchSong(Studio& studio, int32_t voices, InterpolationMode mode, const std::string& path) {
    Song& song = studio.song();
    song.newSong();
    song.setTempo(125, 4, 44100);
    const int32_t samplers = voices / 16;
    for (int32_t s = 0; s < samplers; ++s) {
        if (!song.createMachine(MACHINE_SAMPLER, 100 + 120 * s, 80, nullptr)) return false;
        const int32_t slot = song.selectedMachine;
        auto& sampler = static_cast<Sampler&>(*song.machines[slot]);
        sampler.polyphony = 16;
        sampler.resampler.setQuality(mode);
        song.generatorBus[s] = static_cast<uint8_t>(slot);
        if (!song.connect(slot, 0)) return false;
    }
    const uint16_t volume = voices == 16 ? VOLUME_16 : VOLUME_64;
    for (int32_t ch = 0; ch < voices; ++ch) {
        Instrument& ins = song.instruments[ch];
        setText(ins.name, "saw " + std::to_string(ch));
        ins.ampSustain = 100;  // held at full level
        fillSaw(ins.layers[0], ch);
        setText(ins.layers[0].name, ins.name);
        ins.pan = ch % 2 == 0 ? 64 : 192;
        ins.layers[0].volume = volume;
    }
    // A line holds 32 tracks: voices 0..31 start on line 0, voices 32..63 on line 1.
    song.tracks = voices < MAX_TRACKS ? voices : MAX_TRACKS;
    for (int32_t ch = 0; ch < voices; ++ch) {
        const auto note = static_cast<uint8_t>(24 + (7 * ch) % 37);
        const auto instrument = static_cast<uint8_t>(ch);
        const auto bus = static_cast<uint8_t>(ch / 16);
        song.cell(0, ch / MAX_TRACKS, ch % MAX_TRACKS) = {note, instrument, bus, 0, 0};
    }
    song.patternLines[0] = PATTERN_LINES;
    song.patternLines[1] = PATTERN_LINES;
    song.playLength = SONG_PATTERNS;
    for (int32_t p = 0; p < SONG_PATTERNS; ++p) song.playOrder[p] = p == 0 ? 0 : 1;
    return saveSong(song, path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_songs FOLDER\n");
        return 2;
    }
    SilentMessages messages;
    Studio studio(messages);
    for (const InterpolationMode mode : {INTERPOLATION_SPLINE, INTERPOLATION_LINEAR}) {
        for (int32_t voices : {16, 64}) {
            const std::string path = std::string(argv[1]) + "/bench" + std::to_string(voices) +
                                     (mode == INTERPOLATION_LINEAR ? "-linear" : "") + ".vnt";
            if (!writeBenchSong(studio, voices, mode, path)) {
                std::fprintf(stderr, "make_bench_songs: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
