#pragma once
#include <cstdint>
#include <memory>

namespace vantor {

// A circular line of 65536 float samples, the common ground of the Delay and the Flanger.
// Indices wrap by masking, so no index can leave the line whatever the parameters say.
class DelayLine {
public:
    static constexpr int32_t LENGTH = 65536;
    static constexpr int32_t MASK = LENGTH - 1;
    static constexpr int32_t MAX_DELAY = LENGTH - 1;

    DelayLine() : samples_(new float[LENGTH]()) {}
    void clear();
    float at(int32_t index) const { return samples_[index & MASK]; }

    // Runs one channel of a block through the line, in place. Per sample: x = input + 1.0; the write
    // index advances (wrapping); y = the sample written `delay` samples earlier; the line takes
    // x + feedback × y; the output is wet × y + dry × x. Returns the write index after the block.
    int32_t run(float* buffer, int32_t count, int32_t writeIndex, int32_t delay, float feedback, float dry,
                float wet);

private:
    std::unique_ptr<float[]> samples_;
};

} // namespace vantor
