// Hall: a stereo reverb. Eight delay lines feed each other through an orthogonal matrix, each with
// its own damping, behind a pre-delay and a short diffusion stage.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "delay_line.h"
#include "example_dsp.h"
#include "example_machine.h"
#include "vantor_plugin.h"

using namespace vantor::sdk;

namespace hall {

namespace {

// The order must match the table below, because these names index the parameters.
enum Parameter { PRE_DELAY, SIZE, DECAY, DAMPING, LOW_CUT, WIDTH, DRY, WET, PARAMETER_COUNT };

const PluginParameter parameters[PARAMETER_COUNT] = {
    {"Pre-delay", "Time before the reverb starts", 0, 200, 0, 20},
    {"Size", "Room size", 0, 100, 0, 60},
    {"Decay", "Time to fall by 60 dB", 0, 127, 0, 70},
    {"Damping", "Where the tail's highs fade", 0, 127, 0, 85},
    {"Low cut", "Lows kept out of the reverb", 0, 127, 0, 30},
    {"Width", "Stereo width of the reverb", 0, 100, 0, 100},
    {"Dry", "Level of the input", 0, 127, 0, 100},
    {"Wet", "Level of the reverb", 0, 127, 0, 80},
};
constexpr example::ParameterList parameterList(parameters);
const PluginInfo info{0, PLUGIN_EFFECT, PARAMETER_COUNT, parameterList.pointers, "Hall Reverb", "Hall", "Vantor",
                      "About Hall...", 4};

// mix() needs a power of two and its scale factor fits only 8; the left and right split in Work()
// also needs an even number.
constexpr int LINES = 8;
constexpr float MOST_RATE = 96000.0f;
// Equals sizeScale(100), so the lines are allocated for the largest room.
constexpr float MOST_SIZE = 1.5f;
// Line lengths in milliseconds at size 1; no two share a factor worth hearing.
constexpr float LINE_MS[LINES] = {29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.7f, 73.1f};
// Indexed as 2 * stage + side: left uses 4.77 and 12.73 ms, right 3.59 and 9.31 ms, which makes
// the two sides differ.
constexpr float DIFFUSER_MS[4] = {4.77f, 3.59f, 12.73f, 9.31f};
constexpr float DIFFUSION = 0.6f;
// A delay length moves at most a fifth of a sample per sample: a new size bends the tail's pitch
// by a fifth at most while it glides.
constexpr float LENGTH_GLIDE = 0.2f;

float decaySeconds(int32_t v) { return example::exponential(v, 127, 0.2f, 20.0f); }
float dampingHertz(int32_t v) { return example::exponential(v, 127, 1000.0f, 20000.0f); }
float lowCutHertz(int32_t v) { return example::exponential(v, 127, 20.0f, 1000.0f); }
// Runs from 0.3 at 0 to 1.5 at 100; the default of 60 gives 1.02.
float sizeScale(int32_t v) { return 0.3f + 1.2f * static_cast<float>(v) * 0.01f; }

// An orthogonal 8 x 8 mix (Hadamard, scaled by 1/sqrt(8)): energy is kept, every line feeds all.
void mix(float (&x)[LINES]) {
    // Each round pairs entries 1, 2, then 4 apart and replaces them with their sum and difference.
    // A lone 1 in x[0] spreads to eight ones, which the scale turns into 0.354 each: the squares
    // again add up to 1.
    for (int span = 1; span < LINES; span <<= 1)
        for (int i = 0; i < LINES; i += 2 * span)
            for (int j = i; j < i + span; ++j) {
                const float a = x[j];
                const float b = x[j + span];
                x[j] = a + b;
                x[j + span] = a - b;
            }
    for (float& v : x) v *= 0.35355339f;
}

class HallReverb final : public example::ExampleMachine<HallReverb, PARAMETER_COUNT> {
public:
    HallReverb() : ExampleMachine(parameters) {
        // Relies on the last entry of LINE_MS being the longest; 73.1 ms at size 1.5 and 96 kHz is
        // about 10526 samples.
        const int32_t longest = static_cast<int32_t>(LINE_MS[LINES - 1] * 0.001f * MOST_SIZE * MOST_RATE);
        for (auto& line : lines_) line.allocate(longest);
        // The longest pre-delay, 200 ms, is 19200 samples at 96 kHz; the extra one lets it pass
        // the capacity() - 1 clamp in prepare().
        for (auto& d : preDelay_) d.allocate(static_cast<int32_t>(0.2f * MOST_RATE) + 1);
        // 13 ms is just above the longest entry of DIFFUSER_MS, 12.73 ms. A longer entry there
        // needs a larger allocation here.
        for (auto& side : diffusers_)
            for (auto& d : side) d.allocate(static_cast<int32_t>(0.013f * MOST_RATE));  // the longest diffuser
    }

    // Clears the lines and the filter states together; leftovers in either would sound in the new
    // tail.
    void Init() override {
        for (auto& line : lines_) line.clear();
        for (auto& d : preDelay_) d.clear();
        for (auto& side : diffusers_)
            for (auto& d : side) d.clear();
        std::fill(std::begin(damp_), std::end(damp_), 0.0f);
        lowState_[0] = lowState_[1] = 0.0f;
        forgetPrepared();
    }

    void Work(float* left, float* right, int32_t samples, int32_t) override {
        example::DenormalGuard guard;
        const float rate = sampleRate(8000.0f, MOST_RATE);
        if (mustPrepare(rate)) prepare(rate);
        for (int32_t n = 0; n < samples; ++n) {
            const float dryGain = dry_.next();
            const float wetGain = wet_.next();
            // Lengths glide to a new size or pre-delay rather than jump, so a change never clicks.
            const float preDelayLength = preDelayLength_.next();
            // A copy, because left[n] and right[n] are still needed untouched for the dry signal
            // at the end.
            float in[2] = {left[n], right[n]};
            for (int c = 0; c < 2; ++c) {
                // Low cut: a one-pole high-pass, then the pre-delay and two diffusing all-passes.
                lowState_[c] += lowCut_ * (in[c] - lowState_[c]);
                // lowState_ follows the lows, so subtracting it leaves the highs.
                preDelay_[c].push(in[c] - lowState_[c]);
                float x = preDelay_[c].tapLinear(preDelayLength);
                for (int i = 0; i < 2; ++i) {
                    // The tap comes before the push because v depends on the delayed sample. Using
                    // the same factor with opposite signs in v and x makes this an all-pass: it
                    // smears echoes in time without colouring the spectrum.
                    const float delayed = diffusers_[c][i].tap(diffuserSamples_[c][i]);
                    const float v = x + DIFFUSION * delayed;
                    diffusers_[c][i].push(v);
                    x = delayed - DIFFUSION * v;
                }
                in[c] = x;
            }
            float y[LINES];
            for (int i = 0; i < LINES; ++i) {
                // All lines are read before any is written, since each one's new input needs every
                // line's output through mix().
                const float out = lines_[i].tapLinear(lineLength_[i].next());
                // The low-pass sits inside the loop, so highs lose a little more on every pass and
                // fade faster than the rest.
                damp_[i] = example::flushTiny(damp_[i] + damping_ * (out - damp_[i]));
                y[i] = damp_[i] * lineGain_[i].next();
            }
            float wetL = 0.0f;
            float wetR = 0.0f;
            // Even lines make the left output and odd ones the right. This must come before mix(),
            // which overwrites y.
            for (int i = 0; i < LINES; i += 2) {
                wetL += y[i];
                wetR += y[i + 1];
            }
            mix(y);
            // The inputs use the same pairing, left into even lines and right into odd; the matrix
            // then carries each side's sound to the other.
            for (int i = 0; i < LINES; ++i) lines_[i].push(y[i] + in[i & 1] * 0.5f);
            const float mid = 0.5f * (wetL + wetR);
            // With wetL = 1 and wetR = 0, full width gives back 1 and 0, while width 0 leaves 0.5
            // on both sides.
            const float side = 0.5f * (wetL - wetR) * width_.next();
            left[n] = left[n] * dryGain + (mid + side) * wetGain * 0.5f;
            right[n] = right[n] * dryGain + (mid - side) * wetGain * 0.5f;
        }
    }

    void Command() override {
        callbacks->ShowMessage("Hall Reverb: a stereo reverb.\n\nPre-delay sets the gap before the reverb, Size "
                               "the room and Decay the time its tail takes to fall by 60 dB. Damping "
                               "softens the tail's highs, Low cut keeps the lows out of it, Width spreads "
                               "it, and Dry and Wet set the two levels.",
                               "About Hall", PLUGIN_MESSAGE_OK | PLUGIN_MESSAGE_ICON_INFORMATION);
    }

    // The argument `value` hides the value() method here: the text describes the number passed in,
    // not the current setting.
    bool DescribeValue(char* text, int32_t parameter, int32_t value) override {
        switch (parameter) {
        case PRE_DELAY: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%d ms", value); return true;
        case SIZE:
        case WIDTH: example::describePercent(text, value); return true;
        case DECAY: example::describeTime(text, decaySeconds(value) * 1000.0f); return true;
        case DAMPING: example::describeFrequency(text, dampingHertz(value)); return true;
        case LOW_CUT: example::describeFrequency(text, lowCutHertz(value)); return true;
        case DRY:
        case WET: example::describeLevel(text, value); return true;
        default: return false;
        }
    }

    void WritePluginData(PluginStream* stream) override { example::writeDataTag(stream, "HALL", 1); }
    void ReadPluginData(PluginStream* stream) override { example::readDataTag(stream, "HALL"); }

private:
    void prepare(float rate) {
        const float scale = sizeScale(value(SIZE));
        const float rt60 = decaySeconds(value(DECAY));
        for (int i = 0; i < LINES; ++i) {
            // The clamp keeps the read position inside the allocated line and at least one sample
            // back.
            const float length = std::clamp(LINE_MS[i] * 0.001f * scale * rate, 1.0f,
                                            static_cast<float>(lines_[i].capacity() - 1));
            lineLength_[i].setTime(0.05f, rate);
            lineLength_[i].setLimit(LENGTH_GLIDE);
            lineLength_[i].setTarget(length);
            // Each pass through a line loses its share of 60 dB over the decay time.
            lineGain_[i].setTime(0.02f, rate);
            // With a decay of 2 s, a 50 ms line gets 10^(-0.075), about 0.84; its 40 passes in 2 s
            // multiply to 0.001, which is -60 dB. Longer lines get lower gains, so all fade at the
            // same pace. The gain uses the target length, not the gliding one.
            lineGain_[i].setTarget(std::pow(10.0f, -3.0f * length / (rt60 * rate)));
        }
        // These lengths depend on the sample rate alone, so they need no glide; the minimum of 1
        // keeps each tap on a sample already pushed.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 2; ++i)
                diffuserSamples_[c][i] = std::max(1, static_cast<int32_t>(DIFFUSER_MS[2 * i + c] * 0.001f * rate));
        preDelayLength_.setTime(0.05f, rate);
        preDelayLength_.setLimit(LENGTH_GLIDE);
        // Both pre-delay lines are allocated alike, so the capacity of the first serves for both.
        preDelayLength_.setTarget(std::clamp(static_cast<float>(value(PRE_DELAY)) * 0.001f * rate, 1.0f,
                                             static_cast<float>(preDelay_[0].capacity() - 1)));
        // The one-pole coefficient for a cutoff in Hz: 5000 Hz at 48 kHz gives 1 - exp(-0.654),
        // about 0.48. A higher cutoff moves it towards 1, where damp_ follows the line almost
        // unfiltered.
        damping_ = 1.0f - std::exp(-2.0f * example::PI * dampingHertz(value(DAMPING)) / rate);
        lowCut_ = 1.0f - std::exp(-2.0f * example::PI * lowCutHertz(value(LOW_CUT)) / rate);
        width_.setTime(0.02f, rate);
        width_.setTarget(static_cast<float>(value(WIDTH)) * 0.01f);
        dry_.setTime(0.01f, rate);
        wet_.setTime(0.01f, rate);
        dry_.setTarget(example::levelGain(value(DRY)));
        wet_.setTarget(example::levelGain(value(WET)));
        settleGroup(lineLength_, LINES);
        settleGroup(lineGain_, LINES);
        settle({&dry_, &wet_, &preDelayLength_, &width_});
    }

    example::DelayLine lines_[LINES];
    example::DelayLine preDelay_[2];
    // Indexed by side, then by stage, as is diffuserSamples_.
    example::DelayLine diffusers_[2][2];
    example::Smoother lineLength_[LINES];  // samples
    example::Smoother lineGain_[LINES];
    // One low-pass state per line, kept between samples.
    float damp_[LINES] = {};
    int32_t diffuserSamples_[2][2] = {};
    example::Smoother preDelayLength_;  // samples
    float lowState_[2] = {};
    float damping_ = 1.0f;
    float lowCut_ = 0.0f;
    example::Smoother width_;
    example::Smoother dry_;
    example::Smoother wet_;
};

} // namespace

} // namespace hall

extern "C" const PluginInfo* GetInfo() { return &hall::info; }
// Each call builds a separate instance, allocating all its delay lines up front so that Work()
// need not.
extern "C" PluginInterface* CreateMachine() { return new hall::HallReverb; }
