/*
 * Renders one block of a plug-in effect. The machine's inputs are mixed into left and right, the
 * plug-in reads them there and writes to a second pair of buffers, and the pairs trade places, so
 * the result leaves in left and right without a copy. When the plug-in cannot process, the swap is
 * skipped and the mixed input stays as the output.
 */
#include "plugins/vst/vst_effect.h"

#include <cstring>
#include <utility>

#include "engine/song/limits.h"

namespace vantor {

namespace {

// Zero and denormal samples (all exponent bits clear) become 0.0.
void flushDenormals(float* samples, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &samples[i], sizeof bits);
        bits = (bits & 0x7F800000u) != 0 ? bits : 0u;  // branch-free, so that the loop vectorises
        std::memcpy(&samples[i], &bits, sizeof bits);
    }
}

} // namespace

VstEffect::VstEffect(Song& song, VstHost& host)
    : VstMachine(song, host, MACHINE_VST_EFFECT, MODE_PLUGIN_EFFECT, "Vst2 Fx"),
      outLeft_(new float[MAX_CHUNK_FRAMES]()), outRight_(new float[MAX_CHUNK_FRAMES]()) {}

void VstEffect::Work(int32_t count) {
    mixInputs(count);
    const uint64_t start = cpuClock();
    if (!mute && !standby && !bypass) {
        if (isLoaded()) processPlugin(count);
        meterLevel(count);
    }
    worked = true;
    addCpu(start, count);
}

void VstEffect::processPlugin(int32_t count) {
    VstPlugin& p = plugin();
    p.sendEvents();
    flushDenormals(left.get(), count);
    flushDenormals(right.get(), count);
    p.inputList()[0] = left.get();
    p.inputList()[1] = right.get();
    p.outputList()[0] = outLeft_.get();
    p.outputList()[1] = outRight_.get();
    const size_t bytes = sizeof(float) * static_cast<size_t>(count);
    const bool replacing = p.canReplace();
    // An accumulating plug-in adds to what the buffers hold, which after an earlier swap is an old
    // block, so they are cleared first.
    if (!replacing || p.outputCount() == 0) {
        std::memset(outLeft_.get(), 0, bytes);
        std::memset(outRight_.get(), 0, bytes);
    }
    // A plug-in that cannot process passes its input through.
    if (!p.process(count, replacing)) return;
    // Mono output is doubled before the swap, while outLeft_ still names the new block.
    if (p.outputCount() == 1) std::memcpy(outRight_.get(), outLeft_.get(), bytes);
    std::swap(left, outLeft_);
    std::swap(right, outRight_);
}

} // namespace vantor
