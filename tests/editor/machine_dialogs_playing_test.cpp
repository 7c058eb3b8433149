/*
 * Builds a song whose signal runs from a Sampler through six effects into the Master, starts an
 * audio thread on it, and meanwhile works the dialogs from the test's own thread. The song, its
 * sample and the sounding note are complete before the thread starts, so what overlaps with
 * rendering is the dialogs' own access to the machines. The final check on the chunk count proves
 * that the two sides really ran side by side.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "editor/audio_thread.h"
#include "editor/machine_dialogs/machine_dialogs.h"
#include "machines/builtin_effects.h"
#include "sampler/sampler.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// Every control of every built-in dialog, moved, chosen and pressed while an audio thread renders a
// chain of all the built-in machines with a Sampler note sounding through it (run under
// ThreadSanitizer by `make test`).
TEST(MachineDialogsWhilePlaying, EveryControlBesideARenderingAudioThread) {
    test::SongFixture f;
    Song& song = *f.song;
    const int32_t sampler = song.placeMachine(std::make_unique<Sampler>(song), 0, 0);
    int32_t previous = sampler;
    // The unary plus turns each captureless lambda into a plain function pointer; without it every
    // lambda has its own type and the braced list could not be deduced.
    for (auto effect : {+[](Song& s) -> std::unique_ptr<Machine> { return std::make_unique<VantOsc>(s); },
                        +[](Song& s) -> std::unique_ptr<Machine> { return std::make_unique<Distortion>(s); },
                        +[](Song& s) -> std::unique_ptr<Machine> { return std::make_unique<Delay>(s); },
                        +[](Song& s) -> std::unique_ptr<Machine> { return std::make_unique<Filter2p>(s); },
                        +[](Song& s) -> std::unique_ptr<Machine> { return std::make_unique<Gainer>(s); },
                        +[](Song& s) -> std::unique_ptr<Machine> { return std::make_unique<Flanger>(s); }}) {
        const int32_t slot = song.placeMachine(effect(song), 0, 0);
        ASSERT_TRUE(song.connect(previous, slot));
        previous = slot;
    }
    ASSERT_TRUE(song.connect(previous, 0));
    WaveLayer& layer = song.instruments[0].layers[0];
    layer.length = 1 << 16;
    layer.dataLeft.reset(new int16_t[layer.length]);
    // The subtraction wraps in unsigned arithmetic below 10000 and the cast brings it back: i = 0
    // gives -10000, i = 200 gives 19400 - 10000 = 9400.
    for (uint32_t i = 0; i < layer.length; ++i) layer.dataLeft[i] = static_cast<int16_t>((i * 97) % 20000 - 10000);
    PatternEntry note{48, 0, 0, 0, 0};
    f.at<Sampler>(sampler).Tick(0, note);

    song.audioAttached = true;
    test::AudioThread audio(*f.player);
    // Without this wait the first rounds could finish before any rendering had begun.
    audio.waitForChunks(2);
    // At least 20 rounds, and on until the audio thread has rendered 50 chunks beside them.
    const int startChunks = audio.chunks();
    // The limit of 100000 rounds ends the loop even if the audio thread stalls; the check after
    // the loop then reports the shortfall.
    for (int round = 0; round < 20 || (audio.chunks() - startChunks < 50 && round < 100000); ++round)
        for (int32_t slot = 0; slot <= previous; ++slot) {
            std::unique_ptr<MachineDialog> d = makeMachineDialog(song, song.machines[slot]->type, slot);
            ASSERT_NE(d, nullptr) << slot;
            d->open();
            for (size_t s = 0; s < d->sliders().size(); ++s) {
                const SliderSpec& spec = d->sliders()[s];
                // Adding the round makes the middle position differ from round to round. It can
                // pass the maximum: for the 2 to 16 polyphony slider, round 8 asks for 9 + 8 = 17.
                for (int32_t p : {spec.minimum, spec.maximum, (spec.minimum + spec.maximum) / 2 + round})
                    d->moveSlider(static_cast<int>(s), p);
            }
            for (size_t c = 0; c < d->combos().size(); ++c)
                d->chooseComboItem(static_cast<int>(c), round % static_cast<int32_t>(d->combos()[c].items.size()));
            for (size_t b = 0; b < d->buttons().size(); ++b) d->pressButton(static_cast<int>(b));
        }
    // The thread is stopped before audioAttached is cleared, so the flag does not change under a
    // running render.
    audio.stop();
    song.audioAttached = false;
    EXPECT_GE(audio.chunks() - startChunks, 50);
}

} // namespace
} // namespace vantor
