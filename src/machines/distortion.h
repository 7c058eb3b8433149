#pragma once
#include "machines/builtin_effect.h"

namespace vantor {

// An asymmetric threshold-and-clamp clipper. Levels are in steps of 128 sample units (0..128 in the
// dialog, 128 = half scale).
class Distortion final : public BuiltinEffect {
public:
    // Byte values.
    static constexpr int32_t PARAM_POS_THRESHOLD = 1;
    static constexpr int32_t PARAM_POS_CLAMP = 2;
    static constexpr int32_t PARAM_NEG_THRESHOLD = 3;
    static constexpr int32_t PARAM_NEG_CLAMP = 4;

    explicit Distortion(Song& song) : BuiltinEffect(song, MACHINE_DISTORTION, "Distortion") {}
    void Init() override;
    const char* GetName() const override { return "Distortion"; }
    void tweak(int32_t number, TweakValue value) override;

    Relaxed<int32_t> posThreshold{128};
    Relaxed<int32_t> posClamp{128};
    Relaxed<int32_t> negThreshold{128};
    Relaxed<int32_t> negClamp{128};

protected:
    void process(float* left, float* right, int32_t count) override;
    void bindParameters(ReservedBinding& binding) override;  // the four-field block
};

} // namespace vantor
