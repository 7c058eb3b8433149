#pragma once
#include <cstdint>
#include <memory>

namespace vantor {

enum NewNoteAction : uint8_t { NoteCut = 0, NoteRelease = 1, NoAction = 2 };
enum FilterType : int32_t { FILTER_LOWPASS = 0, FILTER_HIPASS = 1, FILTER_BANDPASS = 2, FILTER_NOTCH = 3, FILTER_NONE = 4 };
enum LoopType : uint8_t { LOOP_OFF = 0, LOOP_FORWARD = 1 };

// One wave layer: signed 16-bit frames at 44100 frames per second with loop points, volume and fine tune.
// Empty (`length` 0, no arrays) or filled (`dataLeft`, and `dataRight` exactly when `stereo`).
struct WaveLayer {
    char name[32] = "empty";
    uint16_t volume = 100;  // percent
    int32_t tune = 0;       // 1/256 semitone
    uint32_t length = 0;    // frames
    std::unique_ptr<int16_t[]> dataLeft;
    std::unique_ptr<int16_t[]> dataRight;
    bool stereo = false;
    uint8_t loopType = LOOP_OFF;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;  // the frame at loopEnd is not played

    bool filled() const { return length > 0 && dataLeft != nullptr; }
};

struct Instrument {
    char name[32] = "empty";
    bool tempoSync = false;
    int32_t syncLines = 16;
    uint8_t newNoteAction = NoteCut;
    int32_t ampAttack = 16;
    int32_t ampDecay = 16384;
    int32_t ampSustain = 64;  // percent
    int32_t ampRelease = 128;
    int32_t filterAttack = 16;
    int32_t filterDecay = 16384;
    int32_t filterSustain = 64;  // 1/128 steps
    int32_t filterRelease = 16384;
    int32_t cutoff = 64;
    int32_t resonance = 64;
    int32_t envelopeAmount = 128;
    int32_t filterType = FILTER_NONE;
    int32_t pan = 128;  // 0 left, 128 centre, 256 right
    bool randomPan = false;
    bool randomCutoff = false;
    bool randomResonance = false;
    WaveLayer layers[16];
};

} // namespace vantor
