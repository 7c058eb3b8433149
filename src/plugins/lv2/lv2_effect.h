#pragma once
#include <memory>

#include "plugins/lv2/lv2_machine.h"

namespace vantor {

// An LV2 effect in the signal graph (type 12): the mixed inputs feed the plug-in's first two audio
// inputs (a mono plug-in hears the left channel), and its outputs become the machine's buffers (a
// mono plug-in's output on both channels; the two pairs alternate block by block).
class Lv2Effect final : public Lv2Machine {
public:
    Lv2Effect(Song& song, Lv2World& world);

    void Work(int32_t count) override;

private:
    std::unique_ptr<float[]> outLeft_;
    std::unique_ptr<float[]> outRight_;
};

} // namespace vantor
