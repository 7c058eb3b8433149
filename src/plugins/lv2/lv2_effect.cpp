/*
 * Runs an LV2 plug-in over a machine's mixed inputs, block by block. The plug-in writes into a
 * second pair of buffers, which then trades places with the machine's own pair, so no full copy is
 * needed. When muted, on standby, bypassed or without a loaded plug-in, that exchange is left out.
 */
#include "plugins/lv2/lv2_effect.h"

#include <cstring>
#include <utility>

#include "engine/song/limits.h"

namespace vantor {

Lv2Effect::Lv2Effect(Song& song, Lv2World& world)
    : Lv2Machine(song, world, MACHINE_LV2_EFFECT, MODE_PLUGIN_EFFECT, "LV2 Fx"),
      outLeft_(new float[MAX_CHUNK_FRAMES]()), outRight_(new float[MAX_CHUNK_FRAMES]()) {}

void Lv2Effect::Work(int32_t count) {
    mixInputs(count);
    const uint64_t start = cpuClock();
    if (!mute && !standby && !bypass) {
        Lv2Plugin& p = plugin();
        if (isLoaded() && p.audioOutputs() > 0) {
            sendTransport();
            p.run(count, left.get(), right.get(), outLeft_.get(), outRight_.get());
            // Must precede the swaps, while outLeft_ still holds the new output.
            if (p.audioOutputs() == 1)
                std::memcpy(outRight_.get(), outLeft_.get(), sizeof(float) * static_cast<size_t>(count));
            std::swap(left, outLeft_);
            std::swap(right, outRight_);
        }
        meterLevel(count);
    }
    worked = true;
    addCpu(start, count);
}

} // namespace vantor
