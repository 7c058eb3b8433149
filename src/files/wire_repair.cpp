#include "files/wire_repair.h"

#include <cmath>

#include "engine/song/song.h"

namespace vantor {

namespace {

using Flags = bool[MAX_MACHINES][MAX_CONNECTIONS];

// A wire end is sound when it names another active machine that may take input, and no earlier slot
// of the same machine names that machine.
void findSoundEnds(const Song& song, Flags& soundIn, Flags& soundOut) {
    for (int32_t m = 0; m < MAX_MACHINES; ++m) {
        const Machine* machine = song.machine(m);
        for (int s = 0; s < MAX_CONNECTIONS; ++s) {
            soundIn[m][s] = soundOut[m][s] = false;
            if (!machine) continue;
            if (machine->inputConnected[s] && !machine->isGenerator()) {
                const int32_t source = machine->inputs[s];
                bool sound = source != m && song.machine(source) != nullptr;
                for (int e = 0; e < s && sound; ++e) sound = !(soundIn[m][e] && machine->inputs[e] == source);
                soundIn[m][s] = sound;
            }
            if (machine->outputConnected[s]) {
                const int32_t destination = machine->outputs[s];
                const Machine* d = song.machine(destination);
                bool sound = destination != m && d && !d->isGenerator();
                for (int e = 0; e < s && sound; ++e) sound = !(soundOut[m][e] && machine->outputs[e] == destination);
                soundOut[m][s] = sound;
            }
        }
    }
}

bool hasSoundEnd(const Flags& sound, const int32_t (&targets)[MAX_CONNECTIONS], int32_t machine, int32_t target) {
    for (int s = 0; s < MAX_CONNECTIONS; ++s)
        if (sound[machine][s] && targets[s] == target) return true;
    return false;
}

// Keeps a wire only when both of its ends are sound.
void dropBrokenWires(Song& song) {
    Flags soundIn, soundOut;
    findSoundEnds(song, soundIn, soundOut);
    for (int32_t m = 0; m < MAX_MACHINES; ++m) {
        Machine* machine = song.machine(m);
        if (!machine) continue;
        for (int s = 0; s < MAX_CONNECTIONS; ++s) {
            const int32_t source = machine->inputs[s];
            machine->inputConnected[s] =
                soundIn[m][s] && hasSoundEnd(soundOut, song.machines[source]->outputs, source, m);
            const int32_t destination = machine->outputs[s];
            machine->outputConnected[s] =
                soundOut[m][s] && hasSoundEnd(soundIn, song.machines[destination]->inputs, destination, m);
        }
    }
}

void unlinkInput(Machine& destination, int32_t source) {
    for (int i = 0; i < MAX_CONNECTIONS; ++i) {
        if (destination.inputConnected[i] && destination.inputs[i] == source) {
            destination.inputConnected[i] = false;
            return;
        }
    }
}

// Takes the wires in source-slot and output-slot order and drops each one that would close a cycle
// with those taken before it: every output is set aside, then each is taken back unless the wires
// already back would make it a cycle.
void dropCycles(Song& song) {
    Flags pending;
    for (int32_t s = 0; s < MAX_MACHINES; ++s) {
        Machine* source = song.machine(s);
        for (int k = 0; k < MAX_CONNECTIONS; ++k) {
            pending[s][k] = source && source->outputConnected[k];
            if (pending[s][k]) source->outputConnected[k] = false;
        }
    }
    for (int32_t s = 0; s < MAX_MACHINES; ++s) {
        for (int k = 0; k < MAX_CONNECTIONS; ++k) {
            if (!pending[s][k]) continue;
            Machine& source = *song.machines[s];
            const int32_t d = source.outputs[k];
            if (song.wouldCloseCycle(s, d)) unlinkInput(*song.machines[d], s);
            else source.outputConnected[k] = true;
        }
    }
}

// The stored volumes (`stored`, as read) become live: between two machines of the same kind the wire
// takes the volume its source stored for the output slot; across kinds the destination's own stored
// volume is scaled by 32768 one way or the other.
void restoreVolumes(Song& song, const float (&stored)[MAX_MACHINES][MAX_CONNECTIONS]) {
    for (int32_t d = 0; d < MAX_MACHINES; ++d) {
        Machine* destination = song.machine(d);
        if (!destination) continue;
        for (int i = 0; i < MAX_CONNECTIONS; ++i) {
            if (!destination->inputConnected[i]) continue;
            const int32_t s = destination->inputs[i];
            const Machine& source = *song.machines[s];
            int k = 0;
            while (k < MAX_CONNECTIONS && !(source.outputConnected[k] && source.outputs[k] == d)) ++k;
            if (k == MAX_CONNECTIONS) continue;
            if (source.isFloatScale() && !destination->isFloatScale())
                destination->inputVolume[i] = destination->inputVolume[i] * 32768.0f;
            else if (!source.isFloatScale() && destination->isFloatScale())
                destination->inputVolume[i] = destination->inputVolume[i] * 3.0517578125e-05f;
            else
                destination->inputVolume[i] = stored[s][k];
            // A stored volume near the float range's end may not survive the scaling.
            if (!std::isfinite(destination->inputVolume[i].load())) destination->inputVolume[i] = 0.0f;
        }
    }
}

} // namespace

void restoreWires(Song& song) {
    float stored[MAX_MACHINES][MAX_CONNECTIONS];
    for (int32_t m = 0; m < MAX_MACHINES; ++m) {
        Machine* machine = song.machine(m);
        for (int s = 0; s < MAX_CONNECTIONS; ++s) {
            if (machine && !std::isfinite(machine->inputVolume[s].load())) machine->inputVolume[s] = 0.0f;
            stored[m][s] = machine ? machine->inputVolume[s].load() : 0.0f;
        }
    }
    dropBrokenWires(song);
    dropCycles(song);
    for (int32_t m = 0; m < MAX_MACHINES; ++m) {
        Machine* machine = song.machine(m);
        if (!machine) continue;
        machine->inputCount = machine->outputCount = 0;
        for (int s = 0; s < MAX_CONNECTIONS; ++s) {
            machine->inputCount += machine->inputConnected[s] ? 1 : 0;
            machine->outputCount += machine->outputConnected[s] ? 1 : 0;
        }
    }
    restoreVolumes(song, stored);
}

} // namespace vantor
