/*
 * Synthesises the demo's sounds as floating-point waves, converts them to 16-bit samples and
 * stores them in layer 0 of the song's instruments, along with their envelopes. The drums play
 * once and carry their decay in the wave itself. The tonal sounds are loops shaped by the
 * instrument's envelopes, and each loop holds a whole number of cycles of every oscillator, so its
 * end runs into its start. Changing a loop's length, period or detune must keep that true. Noise
 * starts from a fixed seed, so each run draws the same sequence.
 */
#include "instruments.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "wave_synth.h"

namespace vantor::demo {

namespace {

constexpr double TAU = 6.283185307179586;

int frames(double seconds) { return static_cast<int>(seconds * WAVE_RATE); }

// Copies the samples into arrays the layer owns, so the caller's vectors may go afterwards. The
// length comes from left alone, so right, when given, must have as many samples; null makes the
// layer mono.
void fillLayer(Instrument& instrument, const char* name, const std::vector<int16_t>& left,
               const std::vector<int16_t>* right, bool loop, uint16_t volume, int32_t tune) {
    setText(instrument.name, name);
    WaveLayer& layer = instrument.layers[0];
    setText(layer.name, name);
    layer.length = static_cast<uint32_t>(left.size());
    layer.dataLeft.reset(new int16_t[left.size()]);
    std::memcpy(layer.dataLeft.get(), left.data(), left.size() * sizeof(int16_t));
    layer.stereo = right != nullptr;
    if (right) {
        layer.dataRight.reset(new int16_t[right->size()]);
        std::memcpy(layer.dataRight.get(), right->data(), right->size() * sizeof(int16_t));
    }
    layer.loopType = loop ? LOOP_FORWARD : LOOP_OFF;
    layer.loopStart = 0;
    layer.loopEnd = loop ? layer.length : 0;
    layer.volume = volume;
    layer.tune = tune;
}

void setAmpEnvelope(Instrument& i, int32_t attack, int32_t decay, int32_t sustain, int32_t release) {
    i.ampAttack = attack;
    i.ampDecay = decay;
    i.ampSustain = sustain;
    i.ampRelease = release;
}

// A low-pass voice filter with its envelope.
void setLowPass(Instrument& i, int32_t cutoff, int32_t resonance, int32_t amount, int32_t attack, int32_t decay,
                int32_t sustain, int32_t release) {
    // Instruments that do not pass through here keep the filter settings they already have.
    i.filterType = FILTER_LOWPASS;
    i.cutoff = cutoff;
    i.resonance = resonance;
    i.envelopeAmount = amount;
    i.filterAttack = attack;
    i.filterDecay = decay;
    i.filterSustain = sustain;
    i.filterRelease = release;
}

// A sine whose pitch falls from 160 Hz to 46 Hz, with a short click, gently saturated.
void addKick(Instrument& i) {
    std::vector<float> wave(frames(0.5));
    Noise noise;
    double phase = 0.0;
    for (size_t n = 0; n < wave.size(); ++n) {
        const double t = n / WAVE_RATE;
        const double hz = 46.0 + 114.0 * std::exp(-t / 0.03);
        // The phase is summed frame by frame because the frequency keeps changing; multiplying the
        // current frequency by t would bend the pitch wrongly. After 30 ms the fall has reached 46
        // + 114/e, about 88 Hz.
        phase += hz / WAVE_RATE;
        // The body fades in over 1.5 ms, about 66 frames, while the click below starts at full
        // strength and marks the hit.
        const double body = std::sin(phase * TAU) * std::exp(-t / 0.2) * std::min(1.0, t / 0.0015);
        const double click = noise.next() * std::exp(-t / 0.0015) * 0.35;
        wave[n] = static_cast<float>(std::tanh(1.6 * (body + click)));
    }
    fillLayer(i, "Kick", toPcm(wave, 30000.0f), nullptr, false, 100, 0);
    // Sustain 100 holds the full level after the attack, so the fade heard is the one in the wave.
    setAmpEnvelope(i, 1, 65536, 100, 2000);
}

// Two tones and a band of noise with a fast decay.
void addSnare(Instrument& i) {
    std::vector<float> wave(frames(0.32));
    Noise noise;
    float low = 0.0f, high = 0.0f;
    for (size_t n = 0; n < wave.size(); ++n) {
        const double t = n / WAVE_RATE;
        // The tones fade with a time constant of 45 ms and the noise with 85 ms, so the tail is
        // mostly noise.
        const double tone = (std::sin(t * 185.0 * TAU) + 0.6 * std::sin(t * 331.0 * TAU)) * std::exp(-t / 0.045);
        const float white = noise.next();
        low += 0.45f * (white - low);  // a soft low-pass...
        // On the right, high is still the previous frame's output, so this is feedback: steady
        // signals are scaled by 1/1.2, about 0.83, and the highest frequency by 1/0.8, or 1.25.
        high = low - high * 0.2f;      // ...and a lift of the highs
        const double hiss = high * std::exp(-t / 0.085);
        wave[n] = static_cast<float>(0.55 * tone + 0.9 * hiss);
    }
    fillLayer(i, "Snare", toPcm(wave, 26000.0f), nullptr, false, 80, 0);
    setAmpEnvelope(i, 1, 65536, 100, 1500);
}

// High-passed noise; `decay` in seconds.
void addHat(Instrument& i, const char* name, double length, double decay, uint16_t volume) {
    std::vector<float> wave(frames(length));
    Noise noise;
    float previous = 0.0f, band = 0.0f;
    for (size_t n = 0; n < wave.size(); ++n) {
        const double t = n / WAVE_RATE;
        const float white = noise.next();
        const float highPassed = white - previous;  // first difference: a rising slope toward the top
        previous = white;
        // Smooths the steep top again: the highest frequency passes at 0.7/1.3, about 0.54.
        band += 0.7f * (highPassed - band);
        // decay is a time constant, so length should be several times as long or the cut at the
        // end is heard. The closed hat ends after 5 of them, at about 0.7% of its level, the open
        // one after 3.6, at about 2.6%.
        wave[n] = static_cast<float>(band * std::exp(-t / decay) * std::min(1.0, t / 0.0005));
    }
    fillLayer(i, name, toPcm(wave, 20000.0f), nullptr, false, volume, 0);
    setAmpEnvelope(i, 1, 65536, 100, 800);
    i.pan = 150;
}

// A sawtooth with a sine an octave below it, for a round, full bass.
void addBass(Instrument& i) {
    // Eight periods are 1344 frames: 8 cycles of the sawtooth and 4 of the sine. The sine needs an
    // even number of periods to loop.
    std::vector<float> wave(TONE_PERIOD * 8);
    addSaw(wave, 1.0 / TONE_PERIOD, 40, 0.55f);
    for (size_t n = 0; n < wave.size(); ++n) wave[n] += 0.8f * static_cast<float>(std::sin(TAU * n / (2.0 * TONE_PERIOD)));
    fillLayer(i, "Bass", toPcm(wave, 24000.0f), nullptr, true, 100, TONE_TUNE);
    setAmpEnvelope(i, 30, 9000, 70, 1800);
    i.newNoteAction = NoteRelease;
}

// Two detuned sawtooths per channel, 2 s long so that the beating loops seamlessly.
void addLead(Instrument& i) {
    std::vector<float> left(frames(2.0)), right(frames(2.0));
    const double base = 1.0 / TONE_PERIOD;
    addSaw(left, base, 30, 0.5f);
    // Half a hertz of detune adds exactly one cycle in 2 s: 88200 frames hold 525 cycles of the
    // base and 526 of this one. The right channel's second sawtooth has 524. A detune that is not
    // a multiple of 0.5 Hz would break the loop.
    addSaw(left, base + 0.5 / WAVE_RATE, 30, 0.5f, 0.25);
    addSaw(right, base, 30, 0.5f, 0.5);
    addSaw(right, base - 0.5 / WAVE_RATE, 30, 0.5f, 0.75);
    addSquare(left, base * 2.0, 9, 0.12f);
    addSquare(right, base * 2.0, 9, 0.12f);
    // Each channel is scaled to the peak separately, so their balance follows their own peaks.
    const auto l = toPcm(left, 22000.0f), r = toPcm(right, 22000.0f);
    fillLayer(i, "Lead", l, &r, true, 80, TONE_TUNE);
    setAmpEnvelope(i, 120, 12000, 60, 4000);
    setLowPass(i, 70, 40, 40, 200, 14000, 40, 8000);
    i.newNoteAction = NoteRelease;
}

// Three detuned sawtooths per channel with few partials: a soft, wide string pad.
void addPad(Instrument& i) {
    std::vector<float> left(frames(2.0)), right(frames(2.0));
    const double base = 1.0 / TONE_PERIOD;
    const double beat = 1.0 / WAVE_RATE;  // 1 Hz apart
    // Over the 2 s loop the left sawtooths run 525, 527 and 521 cycles and the right ones 525, 523
    // and 529, so the channels are detuned in opposite directions and still loop.
    addSaw(left, base, 16, 0.4f);
    addSaw(left, base + beat, 16, 0.4f, 0.3);
    addSaw(left, base - 2.0 * beat, 16, 0.3f, 0.6);
    addSaw(right, base, 16, 0.4f, 0.5);
    addSaw(right, base - beat, 16, 0.4f, 0.1);
    addSaw(right, base + 2.0 * beat, 16, 0.3f, 0.8);
    const auto l = toPcm(left, 20000.0f), r = toPcm(right, 20000.0f);
    fillLayer(i, "Pad", l, &r, true, 60, TONE_TUNE);
    setAmpEnvelope(i, 14000, 30000, 80, 26000);
    setLowPass(i, 62, 20, 20, 30000, 40000, 90, 30000);
    i.newNoteAction = NoteRelease;
}

// A hollow square with a bright attack that the filter envelope closes.
void addPluck(Instrument& i) {
    std::vector<float> wave(TONE_PERIOD * 8);
    addSquare(wave, 1.0 / TONE_PERIOD, 25, 0.6f);
    addSaw(wave, 2.0 / TONE_PERIOD, 12, 0.25f);
    fillLayer(i, "Pluck", toPcm(wave, 20000.0f), nullptr, true, 70, TONE_TUNE);
    // Sustain 1 leaves almost nothing after the decay, so a held note dies away although its wave
    // loops.
    setAmpEnvelope(i, 10, 7000, 1, 1200);
    setLowPass(i, 40, 50, 70, 10, 5000, 1, 2000);
    i.newNoteAction = NoteRelease;
}

} // namespace

// The enum values index the bank directly, so it must reach at least slot 7.
void addInstruments(Song& song) {
    Instrument* bank = song.instruments.get();
    addKick(bank[KICK]);
    addSnare(bank[SNARE]);
    addHat(bank[CLOSED_HAT], "Closed Hat", 0.09, 0.018, 70);
    addHat(bank[OPEN_HAT], "Open Hat", 0.4, 0.11, 60);
    addBass(bank[BASS]);
    addLead(bank[LEAD]);
    addPad(bank[PAD]);
    addPluck(bank[PLUCK]);
}

} // namespace vantor::demo
