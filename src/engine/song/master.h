#pragma once
#include "engine/song/machine.h"

namespace vantor {

// The machine in slot 0: scales the mixed graph into the Player's output block at `Song::outputCursor`
// and keeps peak meters and the clip flag. The output is not limited here; the drivers' conversion clips.
class Master final : public Machine {
public:
    explicit Master(Song& song);
    void Init() override;
    void Work(int32_t count) override;
    const char* GetName() const override { return "Master"; }

    Relaxed<bool> clipped{false};
    Relaxed<int32_t> vuLeft{1};
    Relaxed<int32_t> vuRight{1};
    float peakLeft = 1.0f;
    float peakRight = 1.0f;
};

} // namespace vantor
