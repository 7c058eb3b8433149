// A Sampler playing instruments with arbitrary (damaged) fields and layers, driven by arbitrary cells,
// line ticks, stops, polyphony changes, wave-loading flags, layers replaced between blocks (as the
// preview loader does) and block lengths: no read may leave the sample arrays and nothing may be
// undefined.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>

#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "sampler/sampler.h"

namespace {

using namespace vantor;

// Turns each input into a scripted session on a Sampler: a tempo, three filled instruments, then
// up to 200 steps that play cells, tick lines, stop, change polyphony, swap layers or render
// blocks. The song is static and shared by all inputs, while the Sampler is built anew for each
// one. A run therefore ends by resetting the instruments it filled and the loading flag, which
// would otherwise carry over into the next input.
constexpr int32_t INSTRUMENTS = 3;

Song& fuzzSong() {
    static MachineFactory factory;
    static EngineSettings settings;
    static SilentMessages messages;
    static Song song(factory, settings, messages);
    return song;
}

void fillLayer(Song& song, int32_t index, FuzzedDataProvider& in) {
    song.resetLayer(index, 0);
    WaveLayer& w = song.instruments[index].layers[0];
    // Length 0 returns early, before any new array is allocated. The loop points below reach 800
    // while the length stops at 700, so a loop may start or end past the data, or end before it
    // starts.
    const uint32_t length = in.ConsumeIntegralInRange<uint32_t>(0, 700);
    if (length == 0) return;
    w.length = length;
    w.dataLeft.reset(new int16_t[length]);
    w.stereo = in.ConsumeBool();
    if (w.stereo) w.dataRight.reset(new int16_t[length]);
    for (uint32_t i = 0; i < length; ++i) {
        w.dataLeft[i] = static_cast<int16_t>(i * 977);
        if (w.stereo) w.dataRight[i] = static_cast<int16_t>(-int32_t(i) * 313);
    }
    w.loopType = in.ConsumeIntegral<uint8_t>() % 3;
    w.loopStart = in.ConsumeIntegralInRange<uint32_t>(0, 800);
    w.loopEnd = in.ConsumeIntegralInRange<uint32_t>(0, 800);
    w.volume = in.ConsumeIntegral<uint16_t>();
    w.tune = in.ConsumeIntegral<int32_t>();
}

void fillInstrument(Song& song, int32_t index, FuzzedDataProvider& in) {
    Instrument& ins = song.instruments[index];
    // A coin flip per field picks either any 32-bit value or one from -2 to 130, so small values
    // turn up as well as wild ones.
    for (int32_t* field : {&ins.syncLines, &ins.ampAttack, &ins.ampDecay, &ins.ampSustain, &ins.ampRelease,
                           &ins.filterAttack, &ins.filterDecay, &ins.filterSustain, &ins.filterRelease, &ins.cutoff,
                           &ins.resonance, &ins.envelopeAmount, &ins.filterType, &ins.pan})
        *field = in.ConsumeBool() ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange<int32_t>(-2, 130);
    ins.tempoSync = in.ConsumeBool();
    ins.newNoteAction = in.ConsumeIntegral<uint8_t>();
    ins.randomPan = in.ConsumeBool();
    ins.randomCutoff = in.ConsumeBool();
    ins.randomResonance = in.ConsumeBool();
    fillLayer(song, index, in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Song& song = fuzzSong();
    song.setTempo(in.ConsumeIntegralInRange<int32_t>(1, 255), in.ConsumeIntegralInRange<int32_t>(1, 32), 44100);
    for (int32_t i = 0; i < INSTRUMENTS; ++i) fillInstrument(song, i, in);
    auto sampler = std::make_unique<Sampler>(song);
    sampler->Init();
    // Written directly, past setPolyphony, so the range is held to 1 to 16 here; case 5 passes any
    // 32-bit value through the setter instead.
    sampler->polyphony = in.ConsumeIntegralInRange<int32_t>(1, 16);
    sampler->resampler.setQuality(in.ConsumeIntegralInRange<int32_t>(0, 3));
    song.waveLoading = false;
    // Once its bytes run out, the provider returns the low end of a range, so without the second
    // test the remaining steps would all be the same case 0 Tick.
    for (int step = 0; step < 200 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
        case 1:
        case 2: {
            PatternEntry e;
            e.note = in.ConsumeIntegral<uint8_t>();
            // The range includes 3, one index past the three instruments filled above.
            e.instrument = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint8_t>(0, INSTRUMENTS) : NO_INSTRUMENT;
            e.command = in.ConsumeIntegral<uint8_t>();
            e.parameter = in.ConsumeIntegral<uint8_t>();
            sampler->Tick(in.ConsumeIntegralInRange<int32_t>(0, 31), e);
            break;
        }
        case 3: sampler->LineTick(); break;
        case 4: sampler->Stop(); break;
        case 5: sampler->setPolyphony(in.ConsumeIntegral<int32_t>()); break;
        case 6: song.waveLoading = !song.waveLoading; break;
        // The new layer may be shorter than the one a voice is playing, even empty, so a position
        // kept from an earlier block can lie past its end.
        case 7: fillLayer(song, in.ConsumeIntegralInRange<int32_t>(0, INSTRUMENTS - 1), in); break;
        default: {
            const int32_t count = in.ConsumeIntegralInRange<int32_t>(1, MAX_CHUNK_FRAMES);
            sampler->PreWork(count);
            sampler->Work(count);
            break;
        }
        }
    }
    song.waveLoading = false;
    for (int32_t i = 0; i < INSTRUMENTS; ++i) song.resetInstrument(i);
    return 0;
}
