#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/song/machine.h"
#include "sampler/random.h"
#include "sampler/resampler.h"
#include "sampler/voice.h"
#include "sampler/voice_renderer.h"

namespace vantor {

constexpr int32_t MAX_SAMPLER_VOICES = 16;

// The built-in generator that plays the Song's instruments (type 3). Only layer 0 of an instrument sounds.
// Tick, LineTick, Work and Stop run on the audio thread with the song lock held; the machine dialog writes
// the polyphony and the interpolation mode from the user-interface thread without the lock.
class Sampler final : public Machine {
public:
    explicit Sampler(Song& song);

    void Init() override;
    void Tick(int32_t track, PatternEntry& entry) override;
    void LineTick() override;
    void Work(int32_t count) override;
    void Stop() override;
    const char* GetName() const override { return "Sampler"; }
    bool LoadData(FileStream& file) override;
    bool SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) override;

    // The machine dialog's polyphony change: releases all 16 voices fast, then sets 2..16.
    void setPolyphony(int32_t voices);
    int32_t activeVoices() const;

    Relaxed<int32_t> polyphony{8};
    int32_t sampleCounter = 0;
    Resampler resampler;
    std::array<Voice, MAX_SAMPLER_VOICES> voices;

    void noteOn(Voice& voice, const PatternEntry& entry);
    void noteOff(Voice& voice);
    void fastRelease(Voice& voice);
    void performSlide(Voice& voice);

private:
    Voice* chooseVoice(int32_t track);
    void applyVolumeAndPan(Voice& voice, const Instrument& instrument, uint8_t command, uint8_t parameter);
    void startNote(Voice& voice, const PatternEntry& entry, uint8_t command);
    LayerView layerOf(const Voice& voice) const;
    // The voices that render this block: prepared into their blocks, their envelopes and filters run side
    // by side (voice order does not matter there); each voice's output is added last, in voice order.
    void renderVoices(const bool* renders, InterpolationMode mode, int32_t count);

    SamplerRandom random_;
    // Scratch of the block: one per voice, so that voices can be prepared before their lanes run.
    std::unique_ptr<VoiceBlock[]> blocks_;
    std::unique_ptr<CutoffChanges[]> cutoffs_;
};

std::unique_ptr<Machine> buildSampler(Song& song, const char* libraryPath);

} // namespace vantor
