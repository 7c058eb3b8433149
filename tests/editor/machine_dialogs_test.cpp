/*
 * Checks the parameter dialogs of the built-in machines against the machines they edit, without a
 * real window. DialogFixture places machines in a test song and opens dialogs on them. The tests
 * move sliders, press buttons or choose combo items, then read both the dialog's state and the
 * machine's fields. Opening a dialog copies values from machine to sliders, and later moves copy
 * them back. Vertical sliders run from the top, so their positions are the machine values
 * reversed. The Master holds slot 0, so machines added to a fresh song take slots 1, 2, 3 and so
 * on, which many tests write as plain numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "editor/machine_dialogs/delay_dialog.h"
#include "editor/machine_dialogs/distortion_dialog.h"
#include "editor/machine_dialogs/filter_2p_dialog.h"
#include "editor/machine_dialogs/flanger_dialog.h"
#include "editor/machine_dialogs/gainer_dialog.h"
#include "editor/machine_dialogs/machine_dialogs.h"
#include "editor/machine_dialogs/master_dialog.h"
#include "editor/machine_dialogs/sampler_dialog.h"
#include "editor/machine_dialogs/vantosc_dialog.h"
#include "engine/song/master.h"
#include "machines/builtin_effects.h"
#include "machines/dummy.h"
#include "sampler/sampler.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// A song with one machine of each built-in kind, and their dialogs opened on demand.
struct DialogFixture : test::SongFixture {
    // Hands the machine to the song, which owns it from then on, and returns its slot. Tests get
    // at the object again through at<T>(slot).
    template <typename T>
    int32_t add() {
        return song->placeMachine(std::make_unique<T>(*song), 0, 0);
    }
    // The slot must hold a machine, because its type is read before any check. The result is null
    // for a type without a dialog. The caller owns the dialog, and a temporary one dies at the end
    // of its statement, while what it wrote stays in the machine.
    std::unique_ptr<MachineDialog> open(int32_t slot) {
        std::unique_ptr<MachineDialog> d = makeMachineDialog(*song, song->machines[slot]->type, slot);
        if (d) d->open();
        return d;
    }
};

// The Master's title is fixed, so renaming the machine to "Out" must not show. The oscillator's
// title puts the machine's name in brackets, and the delay's title is the name alone.
TEST(MachineDialogs, EachTypeGetsItsDialogAndTitle) {
    DialogFixture f;
    std::strcpy(f.song->machines[0]->name, "Out");
    const int32_t osc = f.add<VantOsc>();
    const int32_t delay = f.add<Delay>();
    std::strcpy(f.song->machines[delay]->name, "Echo");
    const int32_t dummy = f.add<Dummy>();
    EXPECT_EQ(f.open(0)->title(), "Master");
    EXPECT_EQ(f.open(osc)->title(), "Vantosc [VantOsc AM]");
    EXPECT_EQ(f.open(delay)->title(), "Echo");
    // A machine may lack a dialog: null is a normal answer here, not a failure to build one.
    EXPECT_EQ(f.open(dummy), nullptr);
    // The requested type must match the machine in the slot. Otherwise a gainer dialog would treat
    // a Delay object as a Gainer.
    EXPECT_EQ(makeMachineDialog(*f.song, MACHINE_GAINER, delay), nullptr);  // the slot holds another type
    EXPECT_EQ(makeMachineDialog(*f.song, MACHINE_GAINER, 77), nullptr);     // an empty slot
    // The types with a dialog are 0 to 7 without a gap. 255 stands for the far end of a byte-sized
    // type.
    for (int32_t type = 0; type <= 7; ++type) EXPECT_TRUE(hasMachineDialog(type)) << type;
    for (int32_t type : {8, 9, 10, 255}) EXPECT_FALSE(hasMachineDialog(type)) << type;
}

// Pins the numbers that positions are reckoned from. A changed range would shift the value behind
// each position of a reversed slider, not just its end stops.
TEST(MachineDialogs, SliderRangesAndTickMarks) {
    DialogFixture f;
    struct Case {
        int32_t slot;
        int slider;
        const char* label;
        int32_t minimum, maximum, ticks;
        SliderOrientation orientation;
    };
    const auto V = SliderOrientation::Vertical, H = SliderOrientation::Horizontal;
    // The slots must exist before the table below, which stores them by value.
    const int32_t gainer = f.add<Gainer>(), distortion = f.add<Distortion>(), osc = f.add<VantOsc>(),
                  sampler = f.add<Sampler>(), delay = f.add<Delay>(), filter = f.add<Filter2p>(),
                  flanger = f.add<Flanger>();
    const Case cases[] = {
        {0, MasterDialog::VOLUME, "", 0, 256, 0, H},
        {gainer, GainerDialog::GAIN, "", 0, 1024, 64, V},
        {distortion, DistortionDialog::NEG_CLAMP, "Clamp(4)", 0, 128, 16, V},
        {osc, VantOscDialog::GLIDE_SPEED, "Glide Spd.(2)", 0, 128, 16, V},
        {sampler, SamplerDialog::POLYPHONY, "Polyphony", 2, 16, 0, H},
        {delay, DelayDialog::TIME_RIGHT, "Time(3)", 1, 65535, 4096, H},
        {delay, DelayDialog::FEEDBACK_LEFT, "FeedBack(2)", -100, 100, 10, H},
        {delay, DelayDialog::WET, "Wet(6)", -256, 256, 0, H},
        {filter, Filter2pDialog::LFO_SPEED, "Lfo Speed(4)", 0, 32768, 0, H},
        {filter, Filter2pDialog::LFO_PHASE, "Dephase(6)", 0, 256, 0, H},
        {flanger, FlangerDialog::DELAY, "Delay(1)", 1, 1024, 0, H},
        {flanger, FlangerDialog::AMPLITUDE, "Ampl.(2)", 1, 256, 0, H},
        {flanger, FlangerDialog::DRY, "Dry(7)", -256, 256, 0, H},
    };
    // Each row opens its own dialog, so rows for the same machine do not depend on each other.
    for (const Case& c : cases) {
        const std::unique_ptr<MachineDialog> d = f.open(c.slot);
        const SliderSpec& s = d->sliders().at(c.slider);
        EXPECT_EQ(s.label, c.label);
        EXPECT_EQ(s.minimum, c.minimum) << c.label;
        EXPECT_EQ(s.maximum, c.maximum) << c.label;
        EXPECT_EQ(s.tickInterval, c.ticks) << c.label;
        EXPECT_EQ(s.orientation, c.orientation) << c.label;
    }
}

// textAt formats whatever position it is given, so these rows need no slider moves and leave the
// machines' values alone.
TEST(MachineDialogs, ValueTexts) {
    DialogFixture f;
    struct Case {
        int32_t slot;
        int slider;
        int32_t position;
        int k;
        const char* text;
    };
    const int32_t gainer = f.add<Gainer>(), osc = f.add<VantOsc>(), sampler = f.add<Sampler>(),
                  delay = f.add<Delay>(), flanger = f.add<Flanger>(), distortion = f.add<Distortion>();
    // Reversed sliders are turned back before formatting: gain position 960 means 1024 - 960 = 64,
    // and 64 / 256 is 25.00%. Oscillator position 79 means 129 - 79 = 50. Master volume 128 gives
    // 20 × log10(128 / 256), about -6.0 dB, and 0 needs its own text because its logarithm is
    // infinite. The delay's time sliders carry two texts, samples and milliseconds: 11050 / 44.1 =
    // 250.57.
    const Case cases[] = {
        {0, MasterDialog::VOLUME, 128, 0, "-6.0 dB"},
        {0, MasterDialog::VOLUME, 256, 0, "0.0 dB"},
        {0, MasterDialog::VOLUME, 0, 0, "-Inf. dB"},
        {gainer, GainerDialog::GAIN, 0, 0, "400.00%"},  // the top
        {gainer, GainerDialog::GAIN, 960, 0, "25.00%"},
        {gainer, GainerDialog::GAIN, 1024, 0, "0.00%"},
        {osc, VantOscDialog::OSC_FREQUENCY, 0, 0, "2263.5 Hz."},  // value 129 at 44100 Hz
        {osc, VantOscDialog::OSC_FREQUENCY, 79, 0, "877.3 Hz."},
        {osc, VantOscDialog::LFO_FREQUENCY, 79, 0, "8.8 Hz."},
        {osc, VantOscDialog::GLIDE_SPEED, 0, 0, "100.0%"},
        {osc, VantOscDialog::LFO_AMPLITUDE, 0, 0, "100.0%"},
        {osc, VantOscDialog::LFO_AMPLITUDE, 128, 0, "0.8%"},
        {sampler, SamplerDialog::POLYPHONY, 16, 0, "16"},
        {delay, DelayDialog::TIME_LEFT, 11050, 0, "11050"},
        {delay, DelayDialog::TIME_LEFT, 11050, 1, "250.57"},
        {delay, DelayDialog::TIME_RIGHT, 65535, 1, "1486.05"},
        {delay, DelayDialog::FEEDBACK_RIGHT, -100, 0, "-100%"},
        {delay, DelayDialog::DRY, -256, 0, "-100.0%"},
        {delay, DelayDialog::WET, 64, 0, "25.0%"},
        {flanger, FlangerDialog::AMPLITUDE, 246, 0, "96.09%"},
        {flanger, FlangerDialog::SPEED, 23543, 0, "23543"},
        {flanger, FlangerDialog::FEEDBACK_RIGHT, -24, 0, "-24%"},
        {flanger, FlangerDialog::WET, 236, 0, "92.2%"},
        {distortion, DistortionDialog::POS_THRESHOLD, 10, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.open(c.slot)->textAt(c.slider, c.k, c.position), c.text) << c.slot << " " << c.slider;
}

TEST(MachineDialogs, DelayMillisecondsFollowTheOutputRate) {
    DialogFixture f;
    // With 48 samples to a millisecond, 11050 samples last 230.21 ms instead of the 250.57 ms they
    // last at 44100 Hz.
    f.settings.samplesPerSec = 48000;
    EXPECT_EQ(f.open(f.add<Delay>())->textAt(DelayDialog::TIME_LEFT, 1, 11050), "230.21");
}

// Opening shows the machine's values without changing them, even where they lie outside a slider's
// range; from then on every move writes.
TEST(MachineDialogs, OpeningOnlyPositionsTheSliders) {
    // Each machine gets a value its slider cannot show. If opening wrote the limited position
    // back, merely looking at a machine would change its sound.
    DialogFixture f;
    Gainer& gainer = f.at<Gainer>(f.add<Gainer>());
    gainer.wetLevel = 5000;  // a tweak row's word value
    Distortion& distortion = f.at<Distortion>(f.add<Distortion>());
    distortion.negClamp = -3;
    VantOsc& osc = f.at<VantOsc>(f.add<VantOsc>());
    osc.lfoFrequency = 0;

    // Made without the fixture's open(), which would hide the state between construction and
    // opening.
    std::unique_ptr<MachineDialog> g = makeMachineDialog(*f.song, MACHINE_GAINER, 1);
    EXPECT_FALSE(g->ready());
    g->open();
    EXPECT_TRUE(g->ready());
    // 1024 - 5000 is far below zero, so the slider stops at 0, its top.
    EXPECT_EQ(g->position(GainerDialog::GAIN), 0);
    EXPECT_EQ(gainer.wetLevel, 5000);
    // Position and value are equal only here, at the middle: 1024 - 512 = 512. The out-of-range
    // 5000 is lost with this first real move.
    g->moveSlider(GainerDialog::GAIN, 512);
    EXPECT_EQ(gainer.wetLevel, 512);

    std::unique_ptr<MachineDialog> d = f.open(2);
    // 128 - (-3) = 131, held at the slider's maximum of 128.
    EXPECT_EQ(d->position(DistortionDialog::NEG_CLAMP), 128);
    EXPECT_EQ(distortion.negClamp, -3);
    std::unique_ptr<MachineDialog> o = f.open(3);
    // The value is 129 minus the position, so the slider reaches 1 to 129. A frequency of 0 would
    // need position 129, one past the end.
    EXPECT_EQ(o->position(VantOscDialog::LFO_FREQUENCY), 128);
    EXPECT_EQ(osc.lfoFrequency, 0);
}

// The references stay valid while later machines are added, since the song holds each machine by
// pointer. Slots 1 to 6 follow the order of the add calls.
TEST(MachineDialogs, MovesWriteTheMachinesFields) {
    DialogFixture f;
    Master& master = f.at<Master>(0);
    Gainer& gainer = f.at<Gainer>(f.add<Gainer>());
    Distortion& distortion = f.at<Distortion>(f.add<Distortion>());
    VantOsc& osc = f.at<VantOsc>(f.add<VantOsc>());
    Filter2p& filter = f.at<Filter2p>(f.add<Filter2p>());
    Flanger& flanger = f.at<Flanger>(f.add<Flanger>());
    Delay& delay = f.at<Delay>(f.add<Delay>());

    f.open(0)->moveSlider(MasterDialog::VOLUME, 128);
    EXPECT_EQ(master.dryLevel, 128);
    f.open(1)->moveSlider(GainerDialog::GAIN, 0);
    EXPECT_EQ(gainer.wetLevel, 1024);
    // Reversed over 128: position 32 writes 128 - 32 = 96.
    f.open(2)->moveSlider(DistortionDialog::NEG_THRESHOLD, 32);
    EXPECT_EQ(distortion.negThreshold, 96);
    f.open(3)->moveSlider(VantOscDialog::OSC_FREQUENCY, 0);
    EXPECT_EQ(osc.oscFrequency, 129);

    // The filter and the flanger recompute what their blocks use.
    f.open(4)->moveSlider(Filter2pDialog::CUTOFF, 256);
    // Both the raw field and the derived block value are checked, because writing the field alone
    // would leave the sound as it was.
    EXPECT_EQ(filter.filterCutoff, 256);
    EXPECT_FLOAT_EQ(filter.blockCutoff(0), 0.99f);
    std::unique_ptr<MachineDialog> fl = f.open(5);
    fl->moveSlider(FlangerDialog::DELAY, 100);
    fl->moveSlider(FlangerDialog::AMPLITUDE, 256);
    fl->moveSlider(FlangerDialog::PHASE, 128);  // a quarter turn
    // The left side has no phase offset, so its sine is 0 and the delay stays at 100. Only the
    // right side follows the phase slider.
    EXPECT_EQ(flanger.blockDelay(0), 100);
    EXPECT_EQ(flanger.blockDelay(1), 199);  // 100 + 99 × sin(π/2)
    fl->moveSlider(FlangerDialog::PHASE, 64);
    EXPECT_EQ(flanger.blockDelay(1), 170);  // 100 + 99 × sin(π/4)
    fl->moveSlider(FlangerDialog::DRY, -256);
    EXPECT_EQ(flanger.dryLevel, -256);

    std::unique_ptr<MachineDialog> d = f.open(6);
    d->moveSlider(DelayDialog::TIME_RIGHT, 300);
    d->moveSlider(DelayDialog::FEEDBACK_LEFT, -70);
    d->moveSlider(DelayDialog::WET, -10);
    EXPECT_EQ(delay.delayRight, 300);
    EXPECT_EQ(delay.feedbackLeft, -70);
    EXPECT_EQ(delay.wetLevel, -10);
    // Feedback goes through setTimes, where 0 means "unchanged".
    d->moveSlider(DelayDialog::FEEDBACK_LEFT, 0);
    EXPECT_EQ(d->valueText(DelayDialog::FEEDBACK_LEFT), "0%");
    EXPECT_EQ(delay.feedbackLeft, -70);
}

// The dialog is opened before the speed is set, so a tick length remembered at opening would give
// wrong delays.
TEST(MachineDialogs, DelayLineButtonsUseTheSpeedOfTheMoment) {
    DialogFixture f;
    Delay& delay = f.at<Delay>(f.add<Delay>());
    std::unique_ptr<MachineDialog> d = f.open(1);
    f.song->samplesPerTick = 11025;
    d->pressButton(DelayDialog::LEFT_LINES + 5);  // "x6": 66150 samples requested
    // 6 × 11025 = 66150 is more than the line can hold, so the time stops at 65535.
    EXPECT_EQ(delay.delayLeft, 65535);
    EXPECT_EQ(d->position(DelayDialog::TIME_LEFT), 65535);
    // Indexes wrap at 65536, which makes 65535 the longest usable delay. One sample more would put
    // the read index back on the write index, which is no delay at all.
    EXPECT_EQ(delay.readIndex(0), (delay.writeIndex(0) - 65535) & 0xFFFF);
    f.song->samplesPerTick = 5292;
    d->pressButton(DelayDialog::RIGHT_LINES + 1);  // "x2"
    // 2 × 5292 = 10584, from the new tick length although the dialog stayed open.
    EXPECT_EQ(delay.delayRight, 10584);
    EXPECT_EQ(d->position(DelayDialog::TIME_RIGHT), 10584);
    // A change of speed does not rescale a time set earlier: the left side keeps its samples until
    // one of its own buttons is pressed.
    EXPECT_EQ(delay.delayLeft, 65535);
    EXPECT_EQ(f.open(1)->buttons()[DelayDialog::RIGHT_LINES + 5].label, "x6");
}

// Four different values make it visible which one a button copied. The steps build on each other,
// so their order matters.
TEST(MachineDialogs, DistortionButtons) {
    DialogFixture f;
    Distortion& dist = f.at<Distortion>(f.add<Distortion>());
    std::unique_ptr<MachineDialog> d = f.open(1);
    d->moveSlider(DistortionDialog::POS_THRESHOLD, 28);  // 100
    d->moveSlider(DistortionDialog::POS_CLAMP, 98);      // 30
    d->moveSlider(DistortionDialog::NEG_THRESHOLD, 8);   // 120
    d->moveSlider(DistortionDialog::NEG_CLAMP, 0);       // 128

    d->pressButton(DistortionDialog::RANDOMIZE);
    EXPECT_EQ((std::array<int32_t, 4>{dist.posThreshold, dist.posClamp, dist.negThreshold, dist.negClamp}),
              (std::array<int32_t, 4>{100, 30, 120, 128}));
    // Flattening sets the clamp to the threshold of the same side, here 120, and the slider
    // follows to 128 - 120 = 8.
    d->pressButton(DistortionDialog::FLAT_NEGATIVE);
    EXPECT_EQ(dist.negClamp, 120);
    EXPECT_EQ(d->position(DistortionDialog::NEG_CLAMP), 8);
    // Symmetry copies from positive to negative: threshold 100 and clamp 30 replace 120 and 120.
    d->pressButton(DistortionDialog::DO_SYMMETRIC);
    EXPECT_EQ(dist.negThreshold, 100);
    EXPECT_EQ(dist.negClamp, 30);
    d->pressButton(DistortionDialog::FLAT_POSITIVE);
    EXPECT_EQ(dist.posClamp, 100);
    // Symmetry is a single copy, not a lasting link, so flattening the positive side leaves the
    // negative clamp at 30.
    EXPECT_EQ(dist.negClamp, 30);
}

TEST(MachineDialogs, FlangerPresetMovesEverySlider) {
    DialogFixture f;
    Flanger& flanger = f.at<Flanger>(f.add<Flanger>());
    std::unique_ptr<MachineDialog> d = f.open(1);
    // No preset is marked at first, even if the machine's values happen to match one.
    EXPECT_EQ(d->comboIndex(FlangerDialog::PRESET), -1);
    d->chooseComboItem(FlangerDialog::PRESET, 1);  // "Chorus 1"
    EXPECT_EQ(d->combos()[FlangerDialog::PRESET].items[1], "Chorus 1");
    // Listed in the order of the slider constants, which index both this array and position().
    const int32_t expected[FlangerDialog::SLIDER_COUNT] = {227, 246, 23543, 28, 112, -24, 236, 256};
    for (int s = 0; s < FlangerDialog::SLIDER_COUNT; ++s) EXPECT_EQ(d->position(s), expected[s]) << s;
    EXPECT_EQ(flanger.feedbackRight, -24);
    EXPECT_EQ(d->valueText(FlangerDialog::FEEDBACK_RIGHT), "-24%");
    // The preset moves the sliders itself, and those moves must not clear the choice.
    EXPECT_EQ(d->comboIndex(FlangerDialog::PRESET), 1);
}

// Voices are put back into a sounding stage before each step. Without that, the release from
// opening the dialog would make the later check pass by itself.
TEST(MachineDialogs, SamplerReleasesItsVoicesAtEveryReport) {
    DialogFixture f;
    Sampler& sampler = f.at<Sampler>(f.add<Sampler>());
    auto sound = [&] {
        for (Voice& v : sampler.voices) {
            v.ampStage = Sustain;
            v.ampValue = 1.0f;
        }
    };
    sound();
    std::unique_ptr<MachineDialog> d = f.open(1);  // the first drawing already releases them
    for (const Voice& v : sampler.voices) EXPECT_EQ(v.ampStage, FastRelease);
    // Opening released the voices but left the polyphony at its initial 8.
    EXPECT_EQ(sampler.polyphony, 8);
    sound();
    d->moveSlider(SamplerDialog::POLYPHONY, 12);
    EXPECT_EQ(sampler.polyphony, 12);
    for (const Voice& v : sampler.voices) EXPECT_EQ(v.ampStage, FastRelease);

    EXPECT_EQ(d->comboIndex(SamplerDialog::INTERPOLATION), INTERPOLATION_NONE);
    d->chooseComboItem(SamplerDialog::INTERPOLATION, 2);
    EXPECT_EQ(sampler.resampler.mode(), INTERPOLATION_SPLINE);
    // A second dialog shows the spline choice, so it is read from the sampler and not kept in the
    // first dialog.
    EXPECT_EQ(f.open(1)->comboIndex(SamplerDialog::INTERPOLATION), INTERPOLATION_SPLINE);
}

} // namespace
} // namespace vantor
