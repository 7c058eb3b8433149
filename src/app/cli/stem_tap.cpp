/*
 * Splits the Master's sound into one buffer per wire. The constructor fixes the list of wires;
 * injectChunk then lets the Master work and appends each source's share at the same position in
 * its buffer. The caller must read the stems and call clear before they are full.
 */
#include "app/cli/stem_tap.h"

#include <algorithm>

#include "engine/song/song.h"

namespace vantor::cli {

StemTap::StemTap(Song& song, int32_t maxFrames) : song_(song), capacity_(maxFrames) {
    const Machine* master = song.machine(0);
    if (!master) return;
    for (int32_t i = 0; i < MAX_CONNECTIONS; ++i) {
        // Skips unused inputs, wires from empty slots, and the Master itself.
        if (!master->inputConnected[i] || !song.machine(master->inputs[i]) || master->inputs[i] == 0) continue;
        // The buffers get their full size here, so that injectChunk need not allocate while
        // rendering.
        stems_.push_back({master->inputs[i], i, std::vector<float>(size_t(maxFrames) * 2)});
    }
}

bool StemTap::injectChunk(int32_t count) {
    Machine* master = song_.machine(0);
    if (!master) return false;
    // The Master skips the inputs that come while it is on standby; it leaves it at the first
    // source that is not.
    bool standby = master->standby;
    master->Work(count);
    // Frames beyond the room left are dropped from the stems, though the Master has rendered them:
    // with a capacity of 1000 and 900 filled, a chunk of 256 adds 100.
    const int32_t n = std::min(count, capacity_ - filled_);
    if (n <= 0) return true;
    const float level = static_cast<float>(master->dryLevel) * 0.0039062f;  // as the Master scales
    for (Stem& stem : stems_) {
        float* out = stem.frames.data() + size_t(filled_) * 2;
        const Machine* source = song_.machine(stem.slot);
        const bool wired =
            source && master->inputConnected[stem.inputSlot] && master->inputs[stem.inputSlot] == stem.slot;
        // Stems are in input slot order, which this relies on. With the Master on standby, a
        // sleeping first source gives silence; an awake second one clears the flag, and it and the
        // wired stems after it are copied.
        if (wired && !source->standby) standby = false;
        if (!wired || master->mute || standby) {
            // Silence is written out, not skipped, so that the stems stay aligned and no older
            // frames show through.
            std::fill_n(out, 2 * n, 0.0f);
            continue;
        }
        const float volume = master->inputVolume[stem.inputSlot];
        const float gainL = source->panLeft * volume;
        const float gainR = source->panRight * volume;
        const float* left = source->leftBuffer();
        const float* right = source->rightBuffer();
        for (int32_t j = 0; j < n; ++j) {
            out[2 * j] = left[j] * gainL * level;
            out[2 * j + 1] = right[j] * gainR * level;
        }
    }
    filled_ += n;
    return true;
}

} // namespace vantor::cli
