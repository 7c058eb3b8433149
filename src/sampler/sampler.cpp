/*
 * Turns pattern entries into sounding voices and adds those voices to the machine's two output
 * buffers. Tick picks a voice and starts a note on it, or passes a note-off or effect to voices
 * already sounding on the track. Work then applies slides, delayed starts and cuts once per block
 * and renders the voices that sound. Both sides share the voices array and sampleCounter, which
 * Tick zeroes and Work advances, so start and cut times count from the latest Tick. A slide
 * repeats in each unmuted block until LineTick clears it.
 */
#include "sampler/sampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/song/song.h"

namespace vantor {
namespace {

constexpr uint8_t CMD_SLIDE_UP = 0x01;
constexpr uint8_t CMD_SLIDE_DOWN = 0x02;
constexpr uint8_t CMD_PAN = 0x08;
constexpr uint8_t CMD_SAMPLE_OFFSET = 0x09;
constexpr uint8_t CMD_VOLUME = 0x0C;
constexpr uint8_t CMD_EXTENDED = 0x0E;
constexpr uint64_t SLIDE_UNIT = 4294967;               // 1/1000 of the stored rate in 32.32 fixed point
constexpr double RATE_TIMES_FRACTION = 189408057753600.0;  // 44100 * 2^32

// The high four bits of an extended command's parameter choose the action; the low four count
// sixths of a tick, so 0xD3 delays by three sixths.
bool isNoteCut(uint8_t command, uint8_t parameter) { return command == CMD_EXTENDED && (parameter & 0xF0) == 0xC0; }
bool isNoteDelay(uint8_t command, uint8_t parameter) { return command == CMD_EXTENDED && (parameter & 0xF0) == 0xD0; }

template <size_t... I>
std::array<Voice, MAX_SAMPLER_VOICES> makeVoices(int32_t sampleRate, std::index_sequence<I...>) {
    return {{(static_cast<void>(I), Voice(sampleRate))...}};
}

// Frames to advance per output sample, in 32.32 fixed point. Ratio 1 at 44100 gives 2^32, one
// frame per sample; at 48000 it gives 0.91875 of that.
uint64_t speedFor(double ratio, int32_t outputRate) {
    const double speed = ratio * RATE_TIMES_FRACTION / static_cast<double>(outputRate > 0 ? outputRate : 44100);
    // Written as a negation so that NaN also ends here.
    if (!(speed > 0.0)) return 0;
    // The limit is the largest double below 2^64; converting anything that does not fit in 64 bits
    // would be undefined.
    if (speed >= 18446744073709549568.0) return UINT64_MAX;
    return static_cast<uint64_t>(speed);
}

} // namespace

Sampler::Sampler(Song& song)
    : Machine(song, MACHINE_SAMPLER, MODE_GENERATOR, "Sampler"),
      voices(makeVoices(song.outputRate(), std::make_index_sequence<MAX_SAMPLER_VOICES>{})),
      blocks_(std::make_unique<VoiceBlock[]>(MAX_SAMPLER_VOICES)),
      cutoffs_(std::make_unique<CutoffChanges[]>(MAX_SAMPLER_VOICES)) {
    for (Voice& v : voices) v.clear();
}

void Sampler::Init() {
    Machine::Init();
    polyphony = 8;
    for (int32_t i = 0; i < 8; ++i) voices[i].clear();
}

// Clamped on each read because polyphony is a plain public value written from another thread, and
// the result bounds loops over the voices array.
int32_t Sampler::activeVoices() const { return std::clamp<int32_t>(polyphony, 1, MAX_SAMPLER_VOICES); }

void Sampler::setPolyphony(int32_t count) {
    for (Voice& v : voices) fastRelease(v);
    polyphony = std::clamp(count, 2, MAX_SAMPLER_VOICES);
}

// The voice keeps the length it had at note start; taking the smaller of the two keeps a layer
// that has since become shorter from being read past its present length.
LayerView Sampler::layerOf(const Voice& v) const {
    const WaveLayer& layer = song().instruments[v.instrumentIndex].layers[0];
    return {layer.dataLeft.get(), layer.dataRight.get(), std::min(v.length, layer.length)};
}

// A free voice wins, the last one found; failing that, the first in FastRelease is preferred to
// the first in Release. If nothing qualifies, voice 0 is taken over.
Voice* Sampler::chooseVoice(int32_t track) {
    Voice* chosen = nullptr;
    const int32_t count = activeVoices();
    for (int32_t i = 0; i < count; ++i) {
        Voice& v = voices[i];
        if (v.free()) chosen = &v;
        else if (v.ampStage == Release && !chosen) chosen = &v;
        else if (v.ampStage == FastRelease && (!chosen || chosen->ampStage == Release)) chosen = &v;
        // Runs even after a voice has been chosen, because the instrument's new-note action must
        // reach all active voices of the track. The action comes from the instrument of the old
        // note, not the new one.
        if (v.track == track) {
            switch (song().instruments[v.instrumentIndex].newNoteAction) {
            case NoteCut: fastRelease(v); break;
            case NoteRelease: noteOff(v); break;
            default: break;
            }
            if (!chosen) chosen = &v;
        }
    }
    return chosen ? chosen : &voices[0];
}

void Sampler::Tick(int32_t track, PatternEntry& entry) {
    sampleCounter = 0;
    if (entry.note == NOTE_TWEAK || entry.note == NOTE_TWEAK_EFFECT) return;
    if (entry.note < NOTE_OFF) {
        if (entry.instrument == NO_INSTRUMENT || entry.instrument >= MAX_INSTRUMENTS) return;
        if (!song().instruments[entry.instrument].layers[0].filled()) return;
        Voice* v = chooseVoice(track);
        v->track = track;
        noteOn(*v, entry);
        return;
    }
    // A note-off reaches every sounding voice of the track, but the entry's effect goes only to
    // the last of them.
    Voice* last = nullptr;
    const int32_t count = activeVoices();
    for (int32_t i = 0; i < count; ++i) {
        Voice& v = voices[i];
        if (v.track != track || !v.sounding()) continue;
        if (entry.note == NOTE_OFF) noteOff(v);
        last = &v;
    }
    if (last) noteOn(*last, entry);
}

void Sampler::noteOn(Voice& v, const PatternEntry& entry) {
    // No note starts and no effect is taken while waves load; Work silences the active voices
    // meanwhile.
    if (song().waveLoading) return;
    uint8_t command = entry.command;
    const uint8_t parameter = entry.parameter;
    const int32_t sixth = song().playingSamplesPerTick / 6;
    v.effect = command;
    if (command == CMD_SLIDE_UP || command == CMD_SLIDE_DOWN) v.slideSpeed = parameter;
    if (isNoteCut(command, parameter)) v.noteOffAt = (parameter & 0x0F) * sixth;
    // A delay of zero would leave the voice Idle with startAt at 0, which Work reads as no start
    // pending, so the note would never sound. It is played as a plain note instead.
    if (command == CMD_EXTENDED && parameter == 0xD0) command = 0;
    if (entry.note < NOTE_OFF && entry.instrument < MAX_INSTRUMENTS &&
        song().instruments[entry.instrument].layers[0].filled()) {
        startNote(v, entry, command);
        return;
    }
    // Reached by entries without a playable note, so the sounding voice changes volume or pan
    // without restarting.
    if (command == CMD_VOLUME || command == CMD_PAN)
        applyVolumeAndPan(v, song().instruments[v.instrumentIndex], command, parameter);
}

void Sampler::startNote(Voice& v, const PatternEntry& entry, uint8_t command) {
    const uint8_t parameter = entry.parameter;
    const Instrument& ins = song().instruments[entry.instrument];
    const WaveLayer& layer = ins.layers[0];
    v.noteOffAt = 0;
    v.instrumentIndex = entry.instrument;
    v.filter.reset();

    // 64-bit products: a damaged file may hold any cutoff or resonance.
    v.baseCutoff = ins.randomCutoff ? static_cast<int32_t>(int64_t{ins.cutoff} * random_.next() / 32768) : ins.cutoff;
    // Cutoff, resonance and pan draw from the same generator in this order; moving a draw changes
    // the values the others receive.
    const int64_t resonance = ins.randomResonance ? int64_t{ins.resonance} * random_.next() / 32768 : ins.resonance;
    v.filter.resonance = static_cast<int32_t>(std::clamp<int64_t>(resonance, 0, 127));
    v.filter.type = ins.filterType;
    v.envelopeAmount = static_cast<float>(ins.envelopeAmount);
    v.filterSustainLevel = static_cast<float>(ins.filterSustain) * 0.0078125f;

    const bool delayed = isNoteDelay(command, parameter);
    if (!delayed) v.filterStage = Attack;
    v.filterValue = 0.0f;
    v.filterStep = 1.0f / envelopeTime(ins.filterAttack);

    v.stereo = layer.stereo;
    v.length = layer.length;
    v.loop = layer.loopType != LOOP_OFF;
    v.loopStart = layer.loopStart;
    v.loopEnd = layer.loopEnd;

    double ratio;
    if (ins.tempoSync) {
        const int32_t lines = std::max(ins.syncLines, 1);
        // With tempo sync the pitch of the note is ignored: the ratio spreads the whole layer over
        // syncLines ticks.
        ratio = static_cast<double>(layer.length) / (static_cast<double>(lines) * song().playingSamplesPerTick);
    } else {
        // Note 48 plays at the stored rate and tune counts 1/256 of a semitone. Note 60 with tune
        // 0 gives an exponent of about 1, hence a ratio of about 2.
        const float exponent =
            (static_cast<float>(entry.note - 48) + static_cast<float>(layer.tune) * 0.00390625f) * 0.083333336f;
        ratio = std::exp2(static_cast<double>(exponent));
    }
    v.speed = speedFor(ratio, song().outputRate());

    // The parameter is a fraction of the layer in 1/256ths, so the shift is 24 rather than 32.
    // Parameter 128 on 1000 frames gives 128000 << 24, which is frame 500.
    v.samplePosition =
        command == CMD_SAMPLE_OFFSET ? uint64_t{static_cast<uint32_t>(parameter * layer.length)} << 24 : 0;

    applyVolumeAndPan(v, ins, command, parameter);

    v.ampValue = 0.0f;
    v.ampStep = 1.0f / envelopeTime(ins.ampAttack);
    v.ampSustainLevel = static_cast<float>(ins.ampSustain) * 0.01f;
    // The voice waits as Idle until Work sees sampleCounter reach startAt. With 6000 samples per
    // tick, 0xD3 gives 3 * 1000 = 3000.
    if (delayed) {
        v.startAt = (parameter & 0x0F) * (song().playingSamplesPerTick / 6);
        v.ampStage = Idle;
    } else {
        v.ampStage = Attack;
        v.startAt = 0;
    }
}

// Starts from the layer's volume each time, so repeated volume commands do not compound: parameter
// 128 on volume 100 gives 0.5 however often it comes.
void Sampler::applyVolumeAndPan(Voice& v, const Instrument& ins, uint8_t command, uint8_t parameter) {
    v.volume = static_cast<float>(ins.layers[0].volume) * 0.01f;
    if (command == CMD_VOLUME) v.volume = static_cast<float>(parameter) * v.volume * 0.00390625f;
    float p;
    // Random pan takes precedence over a pan command.
    if (ins.randomPan) p = static_cast<float>(random_.next()) * 3.0517578125e-05f;
    else if (command == CMD_PAN) p = static_cast<float>(parameter) * 0.0039062f;
    else p = static_cast<float>(ins.pan) * 0.0039062f;
    // Panning only lowers the far side; the near side stays at half the volume. A pan of 64 gives
    // about 0.25 right and 0.5 left.
    v.gainRight = std::min(p, 0.5f) * v.volume;
    v.gainLeft = std::min(1.0f - p, 0.5f) * v.volume;
}

// Both steps are derived from the current values, so a release during the attack falls from the
// level reached, without a jump.
void Sampler::noteOff(Voice& v) {
    if (v.ampStage == Idle) return;
    const Instrument& ins = song().instruments[v.instrumentIndex];
    v.ampStage = Release;
    v.filterStage = Release;
    v.ampStep = v.ampValue / envelopeTime(ins.ampRelease);
    v.filterStep = v.filterValue / envelopeTime(ins.filterRelease);
}

// Each step is 1/128 of the current value, so the fall to zero takes 128 steps whatever the level
// and the instrument's release time.
void Sampler::fastRelease(Voice& v) {
    if (v.ampStage == Idle) return;
    v.ampStage = FastRelease;
    v.filterStage = Release;
    v.ampStep = v.ampValue * 0.0078125f;
    v.filterStep = v.filterValue * 0.0078125f;
}

void Sampler::performSlide(Voice& v) {
    const uint64_t delta = static_cast<uint64_t>(v.slideSpeed) * SLIDE_UNIT;
    // Applied once per block, so the slide's rate depends on the block length. Sliding down stops
    // at 0, since the unsigned speed would otherwise wrap to a huge value.
    if (v.effect == CMD_SLIDE_UP) v.speed += delta;
    else if (v.effect == CMD_SLIDE_DOWN) v.speed = v.speed > delta ? v.speed - delta : 0;
}

void Sampler::LineTick() {
    const int32_t count = activeVoices();
    for (int32_t i = 0; i < count; ++i)
        if (voices[i].effect != CMD_EXTENDED) voices[i].effect = 0;
}

void Sampler::Stop() {
    const int32_t count = activeVoices();
    for (int32_t i = 0; i < count; ++i) fastRelease(voices[i]);
}

void Sampler::Work(int32_t count) {
    const uint64_t start = cpuClock();
    // A muted block advances neither sampleCounter nor the voices.
    if (mute) {
        addCpu(start, count);
        return;
    }
    sampleCounter += count;
    const bool loading = song().waveLoading;
    const InterpolationMode mode = resampler.mode();
    const int32_t active = activeVoices();
    bool renders[MAX_SAMPLER_VOICES] = {};
    int32_t rendering = 0;
    for (int32_t i = 0; i < active; ++i) {
        Voice& v = voices[i];
        performSlide(v);
        // Voices stop at once instead of fading, because a fade would still have to read the wave
        // data.
        if (loading) {
            v.ampStage = Idle;
            v.startAt = 0;
            continue;
        }
        // Must come before the Idle test, as a voice waiting for its delay is Idle. The counter
        // already includes this block: with blocks of 256 and startAt 3000, the note starts in the
        // block that brings it to 3072.
        if (v.startAt != 0 && sampleCounter >= v.startAt) {
            v.startAt = 0;
            v.ampStage = Attack;
        } else if (v.ampStage == Idle) {
            continue;
        } else if (v.noteOffAt != 0 && sampleCounter >= v.noteOffAt) {
            v.noteOffAt = 0;
            fastRelease(v);
        }
        renders[i] = true;
        ++rendering;
    }
    if (rendering > 0) renderVoices(renders, mode, count);
    levelUpdate(count, LevelForm::Generator);
    addCpu(start, count);
}

// The stages depend on each other: levels are settled before the filters are prepared, and cutoffs
// before the filter lanes run.
void Sampler::renderVoices(const bool* renders, InterpolationMode mode, int32_t count) {
    const int32_t active = activeVoices();
    PreparedVoice prepared[MAX_SAMPLER_VOICES];
    bool direct[MAX_SAMPLER_VOICES] = {};
    int32_t order[MAX_SAMPLER_VOICES];
    AmpLane ampLanes[MAX_SAMPLER_VOICES];
    int32_t moving = 0;
    for (int32_t i = 0; i < active; ++i) {
        Voice& v = voices[i];
        direct[i] = renders[i] && rendersDirect(v);
        if (!renders[i] || direct[i]) continue;
        prepared[i] = prepareVoice(v, song().instruments[v.instrumentIndex], layerOf(v), mode, count, blocks_[i]);
        if (!ampMoves(prepared[i])) continue;
        order[moving] = i;
        ampLanes[moving++] = prepared[i].amp;
    }
    // The lanes are copies packed without gaps, and order maps each back to its voice. The results
    // must be copied back before order is reused for the filtered voices.
    runAmpLanes(ampLanes, moving);
    for (int32_t j = 0; j < moving; ++j) prepared[order[j]].amp = ampLanes[j];

    CutoffLane cutoffLanes[MAX_SAMPLER_VOICES];
    int32_t filtered = 0;
    for (int32_t i = 0; i < active; ++i) {
        Voice& v = voices[i];
        if (!renders[i] || direct[i]) continue;
        settleLevel(v, prepared[i]);
        if (!v.filter.active() || prepared[i].sounding == 0) continue;
        prepareFilter(v, song().instruments[v.instrumentIndex], prepared[i], blocks_[i], cutoffs_[i]);
        order[filtered] = i;
        cutoffLanes[filtered++] = prepared[i].cutoff;
    }
    runCutoffLanes(cutoffLanes, filtered);
    // Room for two filter lanes per voice.
    FilterLane lanes[2 * MAX_SAMPLER_VOICES];
    int32_t laneCount = 0;
    for (int32_t j = 0; j < filtered; ++j) {
        PreparedVoice& p = prepared[order[j]];
        p.cutoff = cutoffLanes[j];
        settleCutoffs(voices[order[j]], p);
        for (int32_t c = 0; c < p.laneCount; ++c) lanes[laneCount++] = p.lanes[c];
    }
    runFilterLanes(lanes, laneCount);

    float* outLeft = left.get();
    float* outRight = right.get();
    // Floating-point sums depend on their order, so direct voices are also left until this loop
    // and added in their turn.
    for (int32_t i = 0; i < active; ++i) {
        if (!renders[i]) continue;
        if (direct[i]) renderDirect(voices[i], layerOf(voices[i]), mode, count, blocks_[i], outLeft, outRight);
        else finishVoice(voices[i], prepared[i], blocks_[i], outLeft, outRight);
    }
}

bool Sampler::LoadData(FileStream& file) {
    MachineReserved reserved;
    const bool ok = loadCommonRecord(file, reserved);
    const int32_t stored = reserved.pair[0];
    // Stored counts below 4, such as 0, become 8; those above 16 become 16.
    polyphony = stored < 4 ? 8 : std::min(stored, MAX_SAMPLER_VOICES);
    const int32_t mode = reserved.pair[1];
    // setQuality would keep its previous function for an unknown value, so such values are turned
    // into no interpolation first.
    resampler.setQuality(mode == INTERPOLATION_LINEAR || mode == INTERPOLATION_SPLINE ? mode : INTERPOLATION_NONE);
    return ok;
}

bool Sampler::SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) {
    // The volumes were passed by value, so scaling them leaves the caller's array unchanged.
    scaleStoredVolumes(wireVolumes);
    MachineReserved reserved;
    reserved.pair[0] = polyphony;
    // Saves the mode in use rather than quality(), which may hold a value that names no mode.
    reserved.pair[1] = resampler.mode();
    return saveCommonRecord(file, wireVolumes, reserved);
}

std::unique_ptr<Machine> buildSampler(Song& song, const char*) { return std::make_unique<Sampler>(song); }

} // namespace vantor
