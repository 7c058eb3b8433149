/*
 * Writes the mute, bypass and solo state straight into the song's machines and resets their
 * meters; an empty slot changes nothing.
 */
#include "editor/machines/machine_flags.h"

#include "engine/song/song.h"

namespace vantor {

void setMachineMute(Song& song, int32_t slot, bool mute) {
    Machine* m = song.machine(slot);
    if (!m) return;
    m->mute = mute;
    m->vu = 0;
}

void setMachineBypass(Song& song, int32_t slot, bool bypass) {
    Machine* m = song.machine(slot);
    if (!m) return;
    m->bypass = bypass;
    m->vu = 0;
}

void setMachineSolo(Song& song, int32_t slot, bool solo) {
    Machine* soloed = song.machine(slot);
    if (!soloed) return;
    if (!solo) {
        song.soloMachine = 0;
        song.forEachActiveMachine([](Machine& m) {
            if (m.isGenerator()) m.mute = false;
        });
        return;
    }
    song.forEachActiveMachine([](Machine& m) {
        if (!m.isGenerator()) return;
        m.mute = true;
        m.vu = 0;
    });
    // Must follow the loop, which has just muted this generator with the others. A soloMachine of
    // 0 stands for no solo.
    soloed->mute = false;
    song.soloMachine = slot;
}

} // namespace vantor
