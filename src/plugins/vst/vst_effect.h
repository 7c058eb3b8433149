#pragma once
#include <memory>

#include "plugins/vst/vst_machine.h"

namespace vantor {

// A VST 2 effect in the signal graph (type 10): the mixed inputs are the plug-in's input channels,
// and its output channels become the machine's buffers (the two pairs alternate block by block).
class VstEffect final : public VstMachine {
public:
    VstEffect(Song& song, VstHost& host);

    void Work(int32_t count) override;

private:
    void processPlugin(int32_t count);

    std::unique_ptr<float[]> outLeft_;
    std::unique_ptr<float[]> outRight_;
};

} // namespace vantor
