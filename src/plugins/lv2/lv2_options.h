#pragma once
#include <array>
#include <cstdint>

#include <lv2/options/options.h>

namespace vantor {

struct Lv2Urids;

// The options feature of one instance: its sample rate, the block lengths the machine runs it
// with (any length from 1 to 256 frames: bounded, not fixed) and the size of its event buffers.
class Lv2Options {
public:
    static constexpr int32_t MAX_BLOCK = 256;
    static constexpr int32_t SEQUENCE_SIZE = 16384;  // bytes of each atom port's buffer

    Lv2Options(const Lv2Urids& urids, float sampleRate);
    Lv2Options(const Lv2Options&) = delete;
    Lv2Options& operator=(const Lv2Options&) = delete;

    // The array handed to the plug-in, ended by an empty option.
    const LV2_Options_Option* options() const { return options_.data(); }
    float sampleRate() const { return sampleRate_; }

private:
    float sampleRate_;
    int32_t minBlock_ = 1;
    int32_t maxBlock_ = MAX_BLOCK;
    int32_t nominalBlock_ = MAX_BLOCK;
    int32_t sequenceSize_ = SEQUENCE_SIZE;
    std::array<LV2_Options_Option, 6> options_{};
};

} // namespace vantor
