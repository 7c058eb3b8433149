// Ember: a polyphonic subtractive synthesiser. Every track plays its own note.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "example_dsp.h"
#include "example_machine.h"
#include "vantor_plugin.h"
#include "voice.h"

using namespace vantor::sdk;

namespace ember {

namespace {

// These values index the parameters table, the stored values and DescribeValue alike, so a new
// entry needs its table row at the same position.
enum Parameter {
    OSC1_WAVE, OSC2_WAVE, OSC2_PITCH, OSC2_DETUNE, OSC_MIX,
    CUTOFF, RESONANCE, FILTER_ENV, KEY_FOLLOW,
    FILTER_ATTACK, FILTER_DECAY, FILTER_SUSTAIN, FILTER_RELEASE,
    AMP_ATTACK, AMP_DECAY, AMP_SUSTAIN, AMP_RELEASE,
    GLIDE, VOLUME, PARAMETER_COUNT
};

const PluginParameter parameters[PARAMETER_COUNT] = {
    {"Osc 1 wave", "Saw, square, triangle or sine", 0, WAVE_COUNT - 1, 0, SAW},
    {"Osc 2 wave", "Saw, square, triangle or sine", 0, WAVE_COUNT - 1, 0, SAW},
    {"Osc 2 pitch", "Semitones against osc 1", -24, 24, 0, 0},
    {"Osc 2 detune", "Cents against osc 1", -100, 100, 0, 7},
    {"Osc mix", "Share of osc 2", 0, 100, 0, 50},
    {"Cutoff", "Low-pass cutoff", 0, 127, 0, 72},
    {"Resonance", "Low-pass resonance", 0, 100, 0, 30},
    {"Filter env", "Cutoff sweep of the filter envelope", -72, 72, 0, 24},
    {"Key follow", "Cutoff follows the note", 0, 100, 0, 50},
    {"Filter attack", "", 0, 127, 0, 0},
    {"Filter decay", "", 0, 127, 0, 70},
    {"Filter sustain", "", 0, 100, 0, 20},
    {"Filter release", "", 0, 127, 0, 60},
    {"Amp attack", "", 0, 127, 0, 4},
    {"Amp decay", "", 0, 127, 0, 70},
    {"Amp sustain", "", 0, 100, 0, 70},
    {"Amp release", "", 0, 127, 0, 55},
    {"Glide", "Slide time between notes of one track", 0, 127, 0, 0},
    {"Volume", "", 0, 127, 0, 100},
};

// Holds the address of each table row, and info hands the array on as a plain pointer, so both
// need static lifetime.
constexpr example::ParameterList parameterList(parameters);

const PluginInfo info{0, PLUGIN_GENERATOR, PARAMETER_COUNT, parameterList.pointers, "Ember Synth", "Ember",
                      "Vantor", "About Ember...", 5};

// Indexed by the wave parameter's value, so the order must follow the wave constants.
const char* const waveNames[WAVE_COUNT] = {"Saw", "Square", "Triangle", "Sine"};

constexpr int VOICES = 48;           // one per track, and room for releasing notes
constexpr int TRACKS = 32;
constexpr float VOICE_GAIN = 0.3f * PLUGIN_FULL_SCALE;
constexpr uint8_t COMMAND_VOLUME = 0x0C;  // parameter/256: a note's velocity, or the sounding note's
constexpr uint8_t COMMAND_PAN = 0x08;     // parameter 0 left, 0x80 centre, 0xFF right

// Envelope times: 3 ms to 10 s over the knob, evenly in octaves.
float envelopeSeconds(int32_t v) { return example::exponential(v, 127, 0.003f, 10.0f); }
// Three decades over the knob: 0 gives 20 Hz, 127 gives 20 kHz, and 72 gives 20 * 1000^(72/127),
// about 1004 Hz.
float cutoffHertz(int32_t v) { return example::exponential(v, 127, 20.0f, 20000.0f); }
// Position 0 is exactly zero, which noteOn reads as no glide. The curve therefore starts one step
// later: 1 gives 5 ms and 127 gives 2 s.
float glideSeconds(int32_t v) { return v <= 0 ? 0.0f : example::exponential(v - 1, 126, 0.005f, 2.0f); }

// Events tie each track to at most one voice through trackVoice_, and Work renders whatever voices
// are active, held or not. A released voice loses its track but keeps its slot until it has rung
// out or freeVoice takes it. Parameter changes only mark the settings as stale; the next note or
// Work call, whichever comes first, rebuilds them in prepare.
class EmberSynth final : public example::ExampleMachine<EmberSynth, PARAMETER_COUNT> {
public:
    EmberSynth() : ExampleMachine(parameters) {
        // Voice 0 is a valid index, so "no voice" has to be -1.
        std::fill(std::begin(trackVoice_), std::end(trackVoice_), -1);
    }

    void Init() override {
        for (Voice& v : voices_) v = Voice{};
        std::fill(std::begin(trackVoice_), std::end(trackVoice_), -1);
        for (int t = 0; t < TRACKS; ++t) trackPan_[t] = 0.5f;
        // Makes the next note or Work call prepare again and lets the volume and mix start at
        // their targets instead of gliding there.
        forgetPrepared();
    }

    void TrackEvent(int32_t track, int32_t note, int32_t, int32_t command, int32_t parameter) override {
        // Tweak rows carry a parameter value in their command bytes; the host applies them.
        if (track < 0 || track >= TRACKS || note == PLUGIN_NOTE_TWEAK || note == PLUGIN_NOTE_TWEAK_EFFECT) return;
        if (command == COMMAND_PAN) trackPan_[track] = static_cast<float>(parameter) / 256.0f;
        // 0x80 gives 0.5 and 0xFF gives 0.996, just under the 1.0 of a note without the command.
        const float velocity = command == COMMAND_VOLUME ? static_cast<float>(parameter) / 256.0f : 1.0f;
        if (note <= PLUGIN_NOTE_MAX) {
            noteOn(track, note, velocity);
        } else if (note == PLUGIN_NOTE_OFF) {
            if (Voice* v = voiceOf(track)) v->release();
            // The ringing voice is no longer the track's: later volume or pan commands do not
            // reach it, and the next note will not glide from it.
            trackVoice_[track] = -1;
        } else if (Voice* v = voiceOf(track)) {
            if (command == COMMAND_VOLUME) v->setVelocity(velocity);
        }
        // Comes last because noteOn may have given the track another voice, which needs the
        // track's pan too. After a note-off there is no voice, and the stored pan waits for the
        // next note.
        if (Voice* v = voiceOf(track)) v->setPan(trackPan_[track]);
    }

    void Work(float* left, float* right, int32_t samples, int32_t) override {
        // Must be a named object: a temporary would restore the caller's mode at once instead of
        // at the end of Work.
        example::DenormalGuard guard;
        const float rate = sampleRate(8000.0f, 192000.0f);
        if (mustPrepare(rate)) prepare(rate);
        // This chunk's mix starts where the last one ended, so a change of the parameter causes no
        // step. It has to follow prepare, which sets mix_ and, the first time, mixTo as well.
        settings_.mixFrom = settings_.mixTo;
        settings_.mixTo = mix_;
        for (Voice& v : voices_)
            if (v.active()) v.render(left, right, samples, settings_, VOICE_GAIN);
        // Runs even when no voice is active, so the volume keeps gliding towards its target
        // through silence.
        for (int32_t n = 0; n < samples; ++n) {
            const float gain = volume_.next();
            left[n] *= gain;
            right[n] *= gain;
        }
    }

    void Stop() override {
        for (Voice& v : voices_) v.cut();
        // Without this, a note after Stop could glide on from a voice that was cut.
        std::fill(std::begin(trackVoice_), std::end(trackVoice_), -1);
    }

    void Command() override {
        callbacks->ShowMessage(
            "Ember Synth: a polyphonic subtractive synthesiser.\n\n"
            "Each track plays its own note and \"off\" releases it. Two oscillators (saw, square, "
            "triangle or sine, the second with its own pitch and detune) feed a resonant low-pass "
            "filter with its own envelope, then the amplitude envelope. With Glide, a new note on a "
            "track slides from the note before.\n\n"
            "Command 0C with a note sets its velocity (00-FF; without a note, the sounding note's); "
            "command 08 pans the track (00 left, 80 centre, FF right).",
            "About Ember", PLUGIN_MESSAGE_OK | PLUGIN_MESSAGE_ICON_INFORMATION);
    }

    bool DescribeValue(char* text, int32_t parameter, int32_t value) override {
        switch (parameter) {
        case OSC1_WAVE:
        case OSC2_WAVE:
            if (value < 0 || value >= WAVE_COUNT) return false;
            std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%s", waveNames[value]);
            return true;
        case OSC2_PITCH: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%+d semitones", value); return true;
        case OSC2_DETUNE: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%+d cents", value); return true;
        // Osc 1's share comes first: a value of 30 reads "70:30".
        case OSC_MIX: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%d:%d", 100 - value, value); return true;
        case CUTOFF: example::describeFrequency(text, cutoffHertz(value)); return true;
        case FILTER_ENV: std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "%+d semitones", value); return true;
        case RESONANCE:
        case KEY_FOLLOW:
        case FILTER_SUSTAIN:
        case AMP_SUSTAIN: example::describePercent(text, value); return true;
        case GLIDE:
            if (value <= 0) std::snprintf(text, PLUGIN_DESCRIBE_SIZE, "Off");
            else example::describeTime(text, glideSeconds(value) * 1000.0f);
            return true;
        case VOLUME: example::describeLevel(text, value); return true;
        // Every parameter without a case above is taken for an envelope time, so a new one of
        // another kind needs its own case. A value of 70 reads "262 ms".
        default: example::describeTime(text, envelopeSeconds(value) * 1000.0f); return true;
        }
    }

    void WritePluginData(PluginStream* stream) override { example::writeDataTag(stream, "EMBR", 1); }
    // Version 1 stores nothing after the tag, so the returned version is not needed.
    void ReadPluginData(PluginStream* stream) override { example::readDataTag(stream, "EMBR"); }

private:
    // The track must already be within 0..TRACKS-1; TrackEvent checks it.
    Voice* voiceOf(int32_t track) { return trackVoice_[track] >= 0 ? &voices_[trackVoice_[track]] : nullptr; }

    void noteOn(int32_t track, int32_t note, float velocity) {
        const float rate = sampleRate(8000.0f, 192000.0f);
        // A note can arrive before the first Work call or right after a parameter change, and
        // start needs current settings.
        if (mustPrepare(rate)) prepare(rate);
        Voice* held = voiceOf(track);
        if (held && settings_.glideSeconds > 0.0f) {
            // The track keeps its voice here, and the new age makes it count as the youngest
            // again.
            held->start(track, note, velocity, true, settings_, ++age_);
            return;
        }
        if (held) held->release();  // it rings out while the new note starts
        // Searched after the release above, so that with every voice busy the track's own old
        // voice can be taken too.
        const int index = freeVoice();
        trackVoice_[track] = index;
        voices_[index].start(track, note, velocity, false, settings_, ++age_);
    }

    // A silent voice, or else the quietest releasing one, or else the oldest.
    int freeVoice() {
        int quietest = -1;
        int oldest = 0;
        for (int i = 0; i < VOICES; ++i) {
            const Voice& v = voices_[i];
            if (!v.active()) return i;
            if (!v.gated() && (quietest < 0 || v.level() < voices_[quietest].level())) quietest = i;
            if (v.age() < voices_[oldest].age()) oldest = i;
        }
        // Tracks hold at most 32 of the 48 voices, so when all are active at least 16 are unheld;
        // the oldest is only the fallback if none counts as released.
        const int chosen = quietest >= 0 ? quietest : oldest;
        // A track still pointing at the taken voice would later release or pan another track's
        // note.
        for (int& t : trackVoice_)
            if (t == chosen) t = -1;
        voices_[chosen] = Voice{};
        return chosen;
    }

    void prepare(float rate) {
        VoiceSettings& s = settings_;
        s.sampleRate = rate;
        s.wave1 = value(OSC1_WAVE);
        s.wave2 = value(OSC2_WAVE);
        // In semitones: a pitch of 12 with a detune of 7 cents gives 12.07.
        s.osc2Offset = static_cast<float>(value(OSC2_PITCH)) + static_cast<float>(value(OSC2_DETUNE)) * 0.01f;
        mix_ = static_cast<float>(value(OSC_MIX)) * 0.01f;
        s.cutoff = cutoffHertz(value(CUTOFF));
        s.resonance = static_cast<float>(value(RESONANCE)) * 0.01f;
        s.envelopeAmount = static_cast<float>(value(FILTER_ENV));
        s.keyFollow = static_cast<float>(value(KEY_FOLLOW)) * 0.01f;
        s.glideSeconds = glideSeconds(value(GLIDE));
        // One-pole coefficient for a 3 ms time constant, about 0.0069 per sample at 48 kHz.
        s.velocityGlide = 1.0f - std::exp(-1.0f / (0.003f * rate));
        // The filter envelope's rates are worked out for one step every CONTROL_STEP samples, the
        // amplitude envelope's for one step per sample. Stepping either at another pace would
        // scale its times.
        s.filter.set(envelopeSeconds(value(FILTER_ATTACK)), envelopeSeconds(value(FILTER_DECAY)),
                     static_cast<float>(value(FILTER_SUSTAIN)) * 0.01f, envelopeSeconds(value(FILTER_RELEASE)),
                     rate / CONTROL_STEP);
        s.amp.set(envelopeSeconds(value(AMP_ATTACK)), envelopeSeconds(value(AMP_DECAY)),
                  static_cast<float>(value(AMP_SUSTAIN)) * 0.01f, envelopeSeconds(value(AMP_RELEASE)), rate);
        volume_.setTime(0.01f, rate);
        volume_.setTarget(example::levelGain(value(VOLUME)));
        // Has to be asked before settle, which ends the settling state. The volume's target is
        // likewise set first, because settle jumps to it.
        if (settling()) s.mixTo = mix_;
        settle({&volume_});
    }

    Voice voices_[VOICES];
    // Index into voices_ for each track, or -1.
    int trackVoice_[TRACKS];
    float trackPan_[TRACKS] = {};
    VoiceSettings settings_;  // prepared before the first note and the first Work
    example::Smoother volume_;
    float mix_ = 0.5f;  // the oscillator mix the parameter asks for
    // Raised for each started note; the lowest age marks the oldest voice.
    uint32_t age_ = 0;
};

} // namespace

} // namespace ember

extern "C" const PluginInfo* GetInfo() { return &ember::info; }
// The caller takes over the new object; nothing here keeps a pointer to it.
extern "C" PluginInterface* CreateMachine() { return new ember::EmberSynth; }
