#pragma once
#include <cstdint>

namespace vantor {

// Called by the Player once per rendered chunk after the machines' PreWork (audio thread, song lock
// held). Returns true when it has already run the Master's Work for the chunk.
class ChunkHook {
public:
    virtual ~ChunkHook() = default;
    virtual bool injectChunk(int32_t count) {
        (void)count;
        return false;
    }
};

} // namespace vantor
