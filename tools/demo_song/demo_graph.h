#pragma once

namespace vantor {
class Song;
}

namespace vantor::demo {

// Generator buses (pattern machine column for notes).
enum GeneratorBus : int { DRUMS = 0, BASS_SYNTH = 1, LEAD_SYNTH = 2, PAD_SYNTH = 3 };
// Effect buses (pattern machine column for tweak rows).
enum EffectBus : int { BASS_FILTER = 0, BASS_DRIVE = 1, BASS_LEVEL = 2, PAD_CHORUS = 3, ECHO = 4 };

// Places the Samplers and the effects and wires them:
//   Drums → Master
//   Bass → 2p Filter (swept by its LFO) → Distortion → Gainer → Master
//   Lead (lead and pluck) → Delay → Master
//   Pad → Flanger → Master
void buildGraph(Song& song);

} // namespace vantor::demo
