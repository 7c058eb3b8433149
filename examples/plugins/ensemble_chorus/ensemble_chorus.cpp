// Ensemble: a stereo chorus. Up to three delayed copies per side, each swept by its own phase of a
// slow sine, with the right side's sweep offset from the left's.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "delay_line.h"
#include "example_dsp.h"
#include "example_machine.h"
#include "vantor_plugin.h"

using namespace vantor::sdk;

namespace ensemble {

namespace {

constexpr int VOICE_COUNT = 3;  // the most copies per side

// The order must match the table below, because these names index the parameters.
enum Parameter { RATE, DEPTH, DELAY, VOICES, FEEDBACK, SPREAD, MIX, OUTPUT, PARAMETER_COUNT };

const PluginParameter parameters[PARAMETER_COUNT] = {
    {"Rate", "Speed of the sweep", 0, 127, 0, 40},
    {"Depth", "How far the delay sweeps", 0, 100, 0, 35},
    {"Delay", "Delay at the sweep's centre", 0, 127, 0, 60},
    {"Voices", "Copies per side", 1, VOICE_COUNT, 0, VOICE_COUNT},
    {"Feedback", "", -90, 90, 0, 0},
    {"Spread", "Sweep offset between the sides", 0, 180, 0, 90},
    {"Mix", "Share of the chorus", 0, 100, 0, 50},
    {"Output", "", 0, 127, 0, 100},
};
constexpr example::ParameterList parameterList(parameters);
// info holds pointers into parameterList, so both need static lifetime.
const PluginInfo info{0, PLUGIN_EFFECT, PARAMETER_COUNT, parameterList.pointers, "Ensemble Chorus", "Ensemble",
                      "Vantor", "About Ensemble...", 4};

// The three limits size the delay lines in the constructor; raising a delay, depth or rate beyond
// them would read past what was allocated.
constexpr float MOST_RATE = 96000.0f;
constexpr float MOST_DEPTH_MS = 8.0f;
constexpr float MOST_DELAY_MS = 30.0f;

float rateHertz(int32_t v) { return example::exponential(v, 127, 0.03f, 8.0f); }
float delayMs(int32_t v) { return example::exponential(v, 127, 1.0f, MOST_DELAY_MS); }
float depthMs(int32_t v) { return static_cast<float>(v) * 0.01f * MOST_DEPTH_MS; }

class EnsembleChorus final : public example::ExampleMachine<EnsembleChorus, PARAMETER_COUNT> {
public:
    EnsembleChorus() : ExampleMachine(parameters) {
        // The longest delay is 38 ms, about 3648 samples at 96 kHz; the extra four leave room for
        // the neighbours a cubic read needs.
        const float longest = (MOST_DELAY_MS + MOST_DEPTH_MS) * 0.001f * MOST_RATE;
        for (auto& line : lines_) line.allocate(static_cast<int32_t>(longest) + 4);
    }

    // Clears what carries sound from one Work() call to the next: the lines, the fed-back samples
    // and the sweep position.
    void Init() override {
        for (auto& line : lines_) line.clear();
        phase_ = 0.0f;
        feedback_[0] = feedback_[1] = 0.0f;
        forgetPrepared();
    }

    void Work(float* left, float* right, int32_t samples, int32_t) override {
        example::DenormalGuard guard;
        // The upper bound is the rate the lines were sized for.
        const float rate = sampleRate(8000.0f, MOST_RATE);
        if (mustPrepare(rate)) prepare(rate);
        float* channel[2] = {left, right};
        for (int32_t n = 0; n < samples; ++n) {
            // The smoothers advance once per sample, outside the channel loop, so both sides share
            // their values. Calling next() per channel would double their speed and set the sides
            // apart.
            const float centre = delay_.next();
            const float depth = depth_.next();
            const float mixGain = mix_.next();
            const float outputGain = output_.next();
            const float feedbackGain = feedbackGain_.next();
            float weight[VOICE_COUNT];
            for (int v = 0; v < VOICE_COUNT; ++v) weight[v] = weight_[v].next();
            for (int c = 0; c < 2; ++c) {
                const float x = channel[c][n];
                // feedback_ still holds the previous sample's wet sum, since this sample's is
                // known only after the taps below.
                lines_[c].push(x + feedback_[c] * feedbackGain);
                float wet = 0.0f;
                for (int v = 0; v < VOICE_COUNT; ++v) {
                    // A silent copy skips its sine and its tap; one that is fading out still has a
                    // weight and keeps sounding.
                    if (weight[v] == 0.0f) continue;
                    // Copies sit a third of a cycle apart, and a Spread of 90 degrees adds 0.25 on
                    // the right. The sum may pass 1 without wrapping, as the sine is periodic.
                    const float phase = phase_ + static_cast<float>(v) / VOICE_COUNT + (c ? spread_ : 0.0f);
                    const float sweep = 0.5f + 0.5f * std::sin(2.0f * example::PI * phase);
                    // Delays are smoothed in seconds and turned into samples here. sweep stays
                    // within 0 to 1, so depth can lengthen the delay by its full amount at most;
                    // the floor keeps the tap at least one sample back.
                    wet += weight[v] * lines_[c].tapCubic(std::fmax((centre + depth * sweep) * rate, 1.0f));
                }
                // The wet sum is taken before Mix and Output, so those two do not alter the
                // feedback loop.
                feedback_[c] = example::flushTiny(wet);
                channel[c][n] = (x * (1.0f - mixGain) + wet * mixGain) * outputGain;
            }
            phase_ += phaseStep_;
            if (phase_ >= 1.0f) phase_ -= 1.0f;
        }
    }

    void Command() override {
        callbacks->ShowMessage("Ensemble Chorus: a stereo chorus.\n\nUp to three delayed copies of each side are "
                               "swept around Delay by Depth at Rate; Spread offsets the right side's "
                               "sweep for width, Feedback adds a flanging edge, and Mix sets the share of "
                               "the copies.",
                               "About Ensemble", PLUGIN_MESSAGE_OK | PLUGIN_MESSAGE_ICON_INFORMATION);
    }

    // The argument `value` hides the value() method here: the text describes the number passed in,
    // not the current setting.
    bool DescribeValue(char* text, int32_t parameter, int32_t value) override {
        switch (parameter) {
        case RATE: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%.2f Hz", rateHertz(value)); return true;
        case DEPTH: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%.2f ms", depthMs(value)); return true;
        case DELAY: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%.1f ms", delayMs(value)); return true;
        case VOICES: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%d", value); return true;
        case FEEDBACK:
        case MIX: example::describePercent(text, value); return true;
        case SPREAD: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%d degrees", value); return true;
        case OUTPUT: example::describeLevel(text, value); return true;
        default: return false;
        }
    }

    // Only a tag and a version number are written, not the parameters; the reader must use the
    // same tag.
    void WritePluginData(PluginStream* stream) override { example::writeDataTag(stream, "ENSM", 1); }
    void ReadPluginData(PluginStream* stream) override { example::readDataTag(stream, "ENSM"); }

private:
    // Turns parameter values into what Work() uses. The sweep's speed and spread change at once,
    // while gains, delay and depth go through smoothers because a jump in them would be heard.
    void prepare(float rate) {
        phaseStep_ = rateHertz(value(RATE)) / rate;
        spread_ = static_cast<float>(value(SPREAD)) / 360.0f;
        // Voices fade in and out when their number changes; the copies always sum to one.
        const int voices = value(VOICES);
        for (int v = 0; v < VOICE_COUNT; ++v) {
            weight_[v].setTime(0.02f, rate);
            // With two voices the targets are 0.5, 0.5 and 0. Equal fade times let the weights
            // move together.
            weight_[v].setTarget(v < voices ? 1.0f / static_cast<float>(voices) : 0.0f);
        }
        for (example::Smoother* s : {&delay_, &depth_, &mix_, &output_, &feedbackGain_}) s->setTime(0.02f, rate);
        // Feedback spans -90 to 90, so the gain stays within 0.9 either way, below the 1 at which
        // a loop would stop dying away.
        feedbackGain_.setTarget(static_cast<float>(value(FEEDBACK)) * 0.01f);
        delay_.setTarget(delayMs(value(DELAY)) * 0.001f);
        depth_.setTarget(depthMs(value(DEPTH)) * 0.001f);
        mix_.setTarget(static_cast<float>(value(MIX)) * 0.01f);
        output_.setTarget(example::levelGain(value(OUTPUT)));
        settleGroup(weight_, VOICE_COUNT);
        settle({&delay_, &depth_, &mix_, &output_, &feedbackGain_});
    }

    // Index 0 is left and 1 is right, here and in feedback_.
    example::DelayLine lines_[2];
    float feedback_[2] = {};
    float phase_ = 0.0f;
    float phaseStep_ = 0.0f;
    float spread_ = 0.25f;
    example::Smoother feedbackGain_;
    example::Smoother weight_[VOICE_COUNT];
    example::Smoother delay_;
    example::Smoother depth_;
    example::Smoother mix_;
    example::Smoother output_;
};

} // namespace

} // namespace ensemble

extern "C" const PluginInfo* GetInfo() { return &ensemble::info; }
// Each call builds a separate instance with its own delay lines.
extern "C" PluginInterface* CreateMachine() { return new ensemble::EnsembleChorus; }
