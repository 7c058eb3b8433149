/*
 * Checks the reset operations of the instrument bank and the handshake around loading wave data.
 * The reset test first moves an instrument and two of its layers away from their defaults, then
 * compares them with literal values, so a changed default shows up here. The last test renders on
 * a second thread while the main thread raises and lowers the loading flag, and the chunk counter
 * shows that one waited for the other.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <tuple>
#include <thread>

#include "support/test_song.h"

namespace vantor {
namespace {

// Length, loop, volume and tune all differ from the defaults, so a reset that skips one of them is
// noticed. The right channel is allocated only for stereo, and the trailing parentheses zero the
// samples.
void fillLayer(Song& s, int32_t instrument, int32_t layer, uint32_t length, bool stereo) {
    WaveLayer& w = s.instruments[instrument].layers[layer];
    w.dataLeft.reset(new int16_t[length]());
    if (stereo) w.dataRight.reset(new int16_t[length]());
    w.length = length;
    w.stereo = stereo;
    w.loopType = LOOP_FORWARD;
    w.loopEnd = length;
    w.volume = 50;
    w.tune = -7;
}

TEST(InstrumentBank, ResetInstrumentRestoresEveryDefaultAndReleasesEveryLayer) {
    test::SongFixture f;
    Song& s = *f.song;
    Instrument& ins = s.instruments[7];
    ins.ampAttack = ins.ampDecay = ins.ampSustain = ins.ampRelease = 1;
    ins.filterAttack = ins.filterDecay = ins.filterSustain = ins.filterRelease = 2;
    ins.cutoff = ins.resonance = ins.envelopeAmount = ins.filterType = ins.pan = 3;
    ins.tempoSync = ins.randomPan = ins.randomCutoff = ins.randomResonance = true;
    ins.syncLines = 5;
    ins.newNoteAction = NoAction;
    std::strcpy(ins.name, "kick");
    fillLayer(s, 7, 0, 100, true);
    fillLayer(s, 7, 15, 10, false);

    s.resetInstrument(7);
    const Instrument d;
    EXPECT_STREQ(ins.name, "empty");
    EXPECT_EQ(std::tie(ins.ampAttack, ins.ampDecay, ins.ampSustain, ins.ampRelease),
              std::make_tuple(16, 16384, 64, 128));
    EXPECT_EQ(std::tie(ins.filterAttack, ins.filterDecay, ins.filterSustain, ins.filterRelease),
              std::make_tuple(16, 16384, 64, 16384));
    EXPECT_EQ(std::tie(ins.cutoff, ins.resonance, ins.envelopeAmount, ins.filterType, ins.pan, ins.syncLines),
              std::make_tuple(64, 64, 128, 4, 128, 16));
    EXPECT_FALSE(ins.tempoSync || ins.randomPan || ins.randomCutoff || ins.randomResonance);
    EXPECT_EQ(ins.newNoteAction, NoteCut);
    for (const WaveLayer& w : ins.layers) {
        EXPECT_EQ(w.length, 0u);
        EXPECT_FALSE(w.dataLeft || w.dataRight || w.stereo);
        EXPECT_EQ(std::tie(w.loopStart, w.loopEnd, w.loopType, w.volume, w.tune),
                  std::make_tuple(0u, 0u, uint8_t(LOOP_OFF), uint16_t(100), 0));
        EXPECT_STREQ(w.name, "empty");
    }
}

TEST(InstrumentBank, OperationsIgnoreIndicesOutsideTheBank) {
    test::SongFixture f;
    fillLayer(*f.song, 0, 0, 10, false);
    // Index 16 is the first past layer 15. Had a bad index been clamped or wrapped to 0, layer 0
    // of instrument 0 would have lost its 10 samples.
    f.song->resetLayer(-1, 0);
    f.song->resetLayer(0, 16);
    f.song->resetInstrument(255);
    EXPECT_EQ(f.song->instruments[0].layers[0].length, 10u);
}

TEST(InstrumentBank, WaveLoadingGuardReturnsOnceTheAudioThreadRenderedAChunkWithTheFlagUp) {
    test::SongFixture f;
    Song& s = *f.song;
    s.beginWaveLoading();  // no audio thread: no wait
    EXPECT_TRUE(s.waveLoading);
    s.endWaveLoading();

    // With audio attached, beginWaveLoading waits for a rendered chunk, so the thread must keep
    // rendering until it returns.
    s.audioAttached = true;
    std::atomic<bool> run{true};
    std::thread audio([&] {
        while (run) f.player->render(256);
    });
    // Read before the flag goes up; further chunks may finish in between, so only a lower bound
    // can be checked.
    const uint64_t before = s.playback.chunksRendered.load();
    s.beginWaveLoading();
    EXPECT_GE(s.playback.chunksRendered.load(), before + 1);
    EXPECT_TRUE(s.waveLoading);
    s.endWaveLoading();
    run = false;
    audio.join();
    EXPECT_FALSE(s.waveLoading);
}

} // namespace
} // namespace vantor
