// The example machines as musicians meet them: every parameter described, sound at every rate and
// setting, notes per track without clicks, glide, and reverb tails that end in silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "plugin_fixture.h"

namespace vantor {
namespace {

using test::examplePlugin;
using test::PluginFixture;

// A generator of deterministic noise, or of a sine, at a given level.
class Noise final : public Machine {
public:
    explicit Noise(Song& song) : Machine(song, MACHINE_SAMPLER, MODE_GENERATOR, "Noise") {}
    void Work(int32_t count) override {
        for (int32_t n = 0; n < count; ++n) {
            seed = seed * 1664525u + 1013904223u;
            const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
            left[n] = level * (sineStep > 0.0f ? std::sin(phase += sineStep) : noise);
            right[n] = sineStep > 0.0f ? left[n] : -left[n];
        }
    }
    const char* GetName() const override { return "Noise"; }
    uint32_t seed = 1;
    float level = 8000.0f;
    float sineStep = 0.0f;  // radians a sample; 0 makes noise
    float phase = 0.0f;
};

struct Rig {
    explicit Rig(const std::string& library, int32_t rate = 44100) {
        f.settings.samplesPerSec = rate;
        slot = f.addPlugin(examplePlugin(library));
        if (slot < 0) return;
        if (!f.plugin(slot).isGenerator()) {
            source = f.song->placeMachine(std::make_unique<Noise>(*f.song), 0, 0);
            f.song->connect(source, slot);
        }
    }
    PluginMachine& machine() { return f.plugin(slot); }
    void note(int32_t track, uint8_t note, uint8_t command = 0, uint8_t parameter = 0) {
        PatternEntry e{note, 0, 0, command, parameter};
        machine().Tick(track, e);
    }
    // Renders `frames` frames, appending the left channel (and the right) to the records.
    void render(int32_t frames) {
        for (int32_t done = 0; done < frames; done += MAX_CHUNK_FRAMES) {
            const int32_t count = std::min(MAX_CHUNK_FRAMES, frames - done);
            for (int32_t s : {source, slot})
                if (s >= 0) f.song->machines[s]->PreWork(count);
            machine().Work(count);
            left.insert(left.end(), machine().left.get(), machine().left.get() + count);
            right.insert(right.end(), machine().right.get(), machine().right.get() + count);
        }
    }
    float loudest(size_t from = 0) const {
        float peak = 0.0f;
        for (size_t i = from; i < left.size(); ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        return peak;
    }
    void set(int32_t parameter, int32_t value) { machine().setParameter(parameter, value); }

    PluginFixture f;
    int32_t slot = -1;
    int32_t source = -1;
    std::vector<float> left, right;
};

const char* const EXAMPLES[] = {"ember_synth.so", "hall_reverb.so", "ensemble_chorus.so"};

TEST(ExampleMachines, EveryValueOfEveryParameterHasAText) {
    for (const char* library : EXAMPLES) {
        Rig rig(library);
        ASSERT_GE(rig.slot, 0) << library;
        const PluginDescription& d = rig.machine().description();
        EXPECT_FALSE(d.commandLabel.empty());
        for (int32_t p = 0; p < d.parameterCount(); ++p) {
            EXPECT_FALSE(d.parameters[p].name.empty());
            for (int32_t v = d.parameters[p].minValue; v <= d.parameters[p].maxValue; ++v) {
                char text[sdk::PLUGIN_DESCRIBE_SIZE];
                std::memset(text, 0x7F, sizeof text);
                ASSERT_TRUE(rig.machine().plugin()->DescribeValue(text, p, v)) << library << " " << p << " " << v;
                ASSERT_NE(std::memchr(text, 0, sizeof text), nullptr);
                EXPECT_GT(std::strlen(text), 0u);
            }
        }
    }
}

TEST(ExampleMachines, SoundStaysFiniteAndBoundedAtEveryRateAndExtremeSetting) {
    enum Setting { DEFAULTS, LOWEST, HIGHEST };
    for (const char* library : EXAMPLES) {
        for (int32_t rate : {22050, 44100, 48000, 96000}) {
            for (Setting setting : {DEFAULTS, LOWEST, HIGHEST}) {
                Rig rig(library, rate);
                ASSERT_GE(rig.slot, 0);
                const PluginDescription& d = rig.machine().description();
                for (int32_t p = 0; p < d.parameterCount() && setting != DEFAULTS; ++p)
                    rig.set(p, setting == LOWEST ? d.parameters[p].minValue : d.parameters[p].maxValue);
                for (int32_t t = 0; t < 8; ++t) rig.note(t, uint8_t(24 + 12 * t));
                rig.render(rate / 2);
                for (size_t i = 0; i < rig.left.size(); ++i)
                    ASSERT_TRUE(std::isfinite(rig.left[i]) && std::isfinite(rig.right[i]))
                        << library << " " << rate << " " << setting << " at " << i;
                EXPECT_LT(rig.loudest(), 32768.0f * 16) << library << " " << rate << " " << setting;
            }
        }
    }
}

// Ember with both oscillators on one wave (3 sine, 2 triangle) and the filter wide open: what it
// plays is easy to read.
void makePure(Rig& rig, int32_t wave = 3) {
    rig.set(0, wave);
    rig.set(1, wave);
    rig.set(3, 0);    // no detune
    rig.set(5, 127);  // cutoff 20 kHz
    rig.set(6, 0);    // no resonance
    rig.set(7, 0);    // no filter sweep
    rig.set(8, 0);    // no key follow
    rig.set(13, 0);   // the shortest attack
    rig.set(15, 100); // full sustain: a note keeps its level
    rig.set(16, 0);   // the shortest release
}

// The largest step between two neighbouring samples from `from` on.
float largestStep(const std::vector<float>& s, size_t from = 1) {
    float step = 0.0f;
    for (size_t i = std::max<size_t>(from, 1); i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

TEST(ExampleMachines, EmberPlaysOneNotePerTrackAndStartsAndEndsThemWithoutClicks) {
    // Triangles start at their lowest point: a note that began or ended without a ramp would jump
    // by its whole level.
    Rig rig("ember_synth.so");
    makePure(rig, 2);
    rig.note(0, 57);
    rig.render(8820);
    const float level = rig.loudest(4410);
    ASSERT_GT(level, 1000.0f);
    // A tweak row on the track is a parameter change only: its command byte 0C is not a velocity.
    PatternEntry tweak{NOTE_TWEAK, 4, 0, 0x0C, 0x00};
    rig.machine().Tick(0, tweak);
    const size_t tweaked = rig.left.size();
    rig.render(4410);
    EXPECT_GT(rig.loudest(tweaked), 0.9f * level);
    rig.note(1, 64);
    rig.render(4410);
    rig.note(1, NOTE_EMPTY, 0x0C, 0x40);  // the sounding note's velocity drops to a quarter
    rig.render(4410);
    rig.note(0, NOTE_OFF);
    rig.render(4410);
    const size_t afterFirstOff = rig.left.size();
    rig.render(4410);
    EXPECT_GT(rig.loudest(afterFirstOff), 1000.0f);  // track 1 still sounds
    rig.note(1, NOTE_OFF);
    rig.render(4410);
    const size_t silentFrom = rig.left.size();
    rig.render(4410);
    EXPECT_EQ(rig.loudest(silentFrom), 0.0f);  // released voices end in exact silence
    // Even the shortest envelopes ramp: the steepest step (two triangles and a release together
    // make about 0.15 of a note's level) stays far below a jump.
    EXPECT_LT(largestStep(rig.left), 0.2f * level);
}

// The largest change between two neighbouring steps from `from` on: small for any smooth sound,
// however loud or bright, and as large as the jump itself at a click.
float largestBend(const std::vector<float>& s, size_t from) {
    float bend = 0.0f;
    for (size_t i = std::max<size_t>(from, 2); i < s.size(); ++i)
        bend = std::max(bend, std::fabs(s[i] - 2.0f * s[i - 1] + s[i - 2]));
    return bend;
}

// Samples per period of the wave around `at`, from its upward zero crossings over `span` samples.
float periodAt(const std::vector<float>& s, size_t at, size_t span) {
    std::vector<double> crossings;
    for (size_t i = at + 1; i < at + span && i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) crossings.push_back(double(i - 1) + s[i - 1] / (s[i - 1] - s[i]));
    if (crossings.size() < 2) return 0.0f;
    return float((crossings.back() - crossings.front()) / double(crossings.size() - 1));
}

TEST(ExampleMachines, EmberGlidesFromNoteToNoteOnOneTrack) {
    Rig rig("ember_synth.so");
    makePure(rig);
    rig.set(17, 60);  // glide
    rig.note(0, 57);  // MIDI note 57: 220 Hz, 200.5 samples a period
    rig.render(4410);
    EXPECT_NEAR(periodAt(rig.left, 2205, 2000), 44100.0f / 220.0f, 0.3f);
    rig.note(0, 69);  // MIDI note 69, reached by sliding
    const size_t slideStart = rig.left.size();
    rig.render(44100);
    const float early = periodAt(rig.left, slideStart, 600);
    EXPECT_GT(early, 150.0f);  // still close to the first note
    EXPECT_NEAR(periodAt(rig.left, slideStart + 30000, 4000), 44100.0f / 440.0f, 0.2f);
    EXPECT_GT(rig.loudest(slideStart), 1000.0f);

    Rig jump("ember_synth.so");  // without glide the new note is there at once
    makePure(jump);
    jump.note(0, 57);
    jump.render(4410);
    jump.note(0, 69);
    const size_t at = jump.left.size();
    jump.render(4410);
    EXPECT_NEAR(periodAt(jump.left, at + 300, 2000), 44100.0f / 440.0f, 0.3f);
}

TEST(ExampleMachines, HallTailsDecayIntoExactSilence) {
    Rig rig("hall_reverb.so");
    rig.set(2, 0);  // the shortest decay
    rig.render(4410);
    static_cast<Noise&>(*rig.f.song->machines[rig.source]).level = 0.0f;
    const size_t quietFrom = rig.left.size();
    rig.render(2205);
    EXPECT_GT(rig.loudest(quietFrom), 1.0f);  // the tail rings on after the input stops
    rig.render(44100 * 4);
    const size_t end = rig.left.size();
    rig.render(4410);
    EXPECT_EQ(rig.loudest(end), 0.0f);
}

TEST(ExampleMachines, HallGlidesToANewSizeWithoutAJump) {
    Rig rig("hall_reverb.so");
    static_cast<Noise&>(*rig.f.song->machines[rig.source]).sineStep = 2.0f * 3.14159265f * 110.0f / 44100.0f;
    rig.set(6, 0);  // the reverb alone
    rig.render(44100);
    const float steady = largestBend(rig.left, 22050);
    const size_t changed = rig.left.size();
    rig.set(1, 0);    // the smallest room, at once
    rig.set(0, 200);  // and the longest pre-delay
    rig.render(22050);
    // Gliding lengths bend the sound a little (about three times the steady figure); a jump would
    // bend it by a good part of its level.
    EXPECT_LT(largestBend(rig.left, changed), std::max(8.0f * steady, 0.005f * rig.loudest()));
}

TEST(ExampleMachines, EnsembleWithNoMixPassesItsInputAndWithMixChangesIt) {
    Rig dry("ensemble_chorus.so");
    dry.set(6, 0);
    dry.render(4410);
    Rig wet("ensemble_chorus.so");
    wet.render(4410);
    Noise reference(*dry.f.song);
    std::vector<float> input;
    for (int32_t done = 0; done < 4410; done += MAX_CHUNK_FRAMES) {
        const int32_t count = std::min(MAX_CHUNK_FRAMES, 4410 - done);
        reference.Work(count);
        input.insert(input.end(), reference.left.get(), reference.left.get() + count);
    }
    EXPECT_TRUE(dry.left == input);
    EXPECT_FALSE(wet.left == input);
}

} // namespace
} // namespace vantor
