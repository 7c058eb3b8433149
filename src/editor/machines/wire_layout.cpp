/*
 * Rebuilds the list of drawable wires and stores each wire's handle in its source machine. An
 * output whose destination slot is empty gets no shape, and its stored handle stays as it was.
 */
#include "editor/machines/wire_layout.h"

#include "engine/song/song.h"

namespace vantor {

void layoutWires(Song& song, std::vector<WireShape>& wires) {
    wires.clear();
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
        Machine* source = song.machine(slot);
        if (!source) continue;
        for (int32_t k = 0; k < MAX_CONNECTIONS; ++k) {
            if (!source->outputConnected[k]) continue;
            const Machine* destination = song.machine(source->outputs[k]);
            if (!destination) continue;
            const WireShape& wire = wires.emplace_back(wireShape(*source, slot, k, *destination, source->outputs[k]));
            source->wirePoints[k] = {wire.handle.x, wire.handle.y};
        }
    }
}

} // namespace vantor
