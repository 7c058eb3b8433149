#pragma once
#include <cstdint>
#include <vector>

#include "engine/player/chunk_hook.h"

namespace vantor {
class Song;
}

namespace vantor::cli {

// What every wire into the Master carries to the output, chunk by chunk: the Player's hook runs the
// Master's Work, then scales each source's buffers by the wire's pan gains, its volume and the
// Master's level, in the output's scale, so that the stems of a chunk add up to what the Master
// wrote. Audio thread (the render's own), song lock held.
class StemTap final : public ChunkHook {
public:
    struct Stem {
        int32_t slot = 0;        // the source machine
        int32_t inputSlot = 0;   // the Master's input slot of the wire
        std::vector<float> frames;  // interleaved stereo of the frames since `clear`
    };

    // One stem per machine wired into the Master now; room for `maxFrames` between clears.
    StemTap(Song& song, int32_t maxFrames);

    bool injectChunk(int32_t count) override;
    void clear() { filled_ = 0; }
    int32_t filled() const { return filled_; }
    const std::vector<Stem>& stems() const { return stems_; }

private:
    Song& song_;
    std::vector<Stem> stems_;
    int32_t capacity_;
    int32_t filled_ = 0;
};

} // namespace vantor::cli
