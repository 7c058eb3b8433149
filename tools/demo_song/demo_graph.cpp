/*
 * Places four Samplers and five effects in a song and connects them into chains that end at
 * machine 0, the master. The placing helpers find a new machine through song.selectedMachine,
 * which createMachine leaves pointing at it, so nothing may change the selection before its bus
 * entry is written. Both ends of a wire must be placed before they are joined.
 */
#include "demo_graph.h"

#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "machines/builtin_effects.h"
#include "sampler/sampler.h"

namespace vantor::demo {

namespace {

// The cast is unchecked, so T must be the class that createMachine builds for this type.
template <typename T>
T& place(Song& song, int32_t type, const char* name, int x, int y) {
    song.createMachine(type, x, y, nullptr);
    Machine& m = *song.machines[song.selectedMachine];
    setText(m.name, name);
    return static_cast<T&>(m);
}

Sampler& placeSampler(Song& song, int bus, const char* name, int y) {
    Sampler& s = place<Sampler>(song, MACHINE_SAMPLER, name, 30, y);
    s.resampler.setQuality(2);  // spline
    song.generatorBus[bus] = static_cast<uint8_t>(song.selectedMachine);
    return s;
}

template <typename T>
T& placeEffect(Song& song, int32_t type, int bus, const char* name, int x, int y) {
    T& fx = place<T>(song, type, name, x, y);
    song.effectBus[bus] = static_cast<uint8_t>(song.selectedMachine);
    return fx;
}

// Compares addresses, so m must be the object the song itself holds, not a copy; -1 means that no
// slot holds it.
int32_t slotOf(const Song& song, const Machine& m) {
    for (int32_t i = 0; i < MAX_MACHINES; ++i)
        if (song.machines[i].get() == &m) return i;
    return -1;
}

// Wires source into destination at the given volume.
void wire(Song& song, const Machine& source, const Machine& destination, float volume) {
    const int32_t from = slotOf(song, source);
    const int32_t to = slotOf(song, destination);
    song.connect(from, to);
    Machine& d = *song.machines[to];
    // The song picks the input entry when it connects, so the entry is found again by its source
    // slot. Testing inputConnected keeps a number in an unconnected entry from matching.
    for (int i = 0; i < MAX_CONNECTIONS; ++i)
        if (d.inputConnected[i] && d.inputs[i] == from) d.inputVolume[i] = volume;
}

} // namespace

void buildGraph(Song& song) {
    Machine& master = *song.machines[0];
    master.x = 780;
    master.y = 200;
    master.dryLevel = 230;  // about 1 dB of headroom for the loudest moments

    Sampler& drums = placeSampler(song, DRUMS, "Drums", 160);
    Sampler& bass = placeSampler(song, BASS_SYNTH, "Bass", 40);
    Sampler& lead = placeSampler(song, LEAD_SYNTH, "Lead", 280);
    Sampler& pad = placeSampler(song, PAD_SYNTH, "Pad", 400);

    auto& filter = placeEffect<Filter2p>(song, MACHINE_FILTER_2P, BASS_FILTER, "Bass Sweep", 210, 40);
    filter.filterCutoff = 24;
    filter.filterResonance = 150;
    // Two bars are 8 beats of 0.48 s, or 3.84 s.
    filter.lfoSpeed = 1237;  // one sweep every two bars at 125 BPM
    filter.lfoAmplitude = 24;
    filter.lfoPhase = 48;
    // Comes after the direct field writes so that it works from their final values.
    filter.recompute();

    auto& drive = placeEffect<Distortion>(song, MACHINE_DISTORTION, BASS_DRIVE, "Bass Drive", 390, 40);
    drive.posThreshold = 110;
    drive.posClamp = 110;
    drive.negThreshold = 110;
    drive.negClamp = 110;

    auto& level = placeEffect<Gainer>(song, MACHINE_GAINER, BASS_LEVEL, "Bass Level", 570, 40);
    level.wetLevel = 200;

    auto& chorus = placeEffect<Flanger>(song, MACHINE_FLANGER, PAD_CHORUS, "Pad Chorus", 390, 400);
    chorus.applyPreset(2);
    // The levels are set after the preset so that they hold whatever the preset contains.
    chorus.dryLevel = 190;
    chorus.wetLevel = 150;

    auto& echo = placeEffect<Delay>(song, MACHINE_DELAY, ECHO, "Echo", 390, 280);
    // The tick length is read once, at the song's current tempo. At 125 BPM, 4 ticks per beat and
    // 44100 Hz it is 5292 samples, which gives 15876 left and 21168 right.
    const int32_t line = song.samplesPerTick;
    echo.setTimes(3 * line, 4 * line, 38, 34);  // a dotted eighth left, a quarter right
    echo.dryLevel = 256;
    echo.wetLevel = 78;

    wire(song, drums, master, 0.62f);
    wire(song, bass, filter, 0.9f);
    wire(song, filter, drive, 1.0f);
    wire(song, drive, level, 1.0f);
    wire(song, level, master, 0.7f);
    wire(song, lead, echo, 0.8f);
    wire(song, echo, master, 1.0f);
    wire(song, pad, chorus, 0.5f);
    wire(song, chorus, master, 1.0f);
}

} // namespace vantor::demo
