#pragma once
#include "machines/builtin_effect.h"

namespace vantor {

// A volume stage. Its gain is `wetLevel` (1/256 steps, 0..1024 in the dialog), so it travels in the
// record's own wetLevel field.
class Gainer final : public BuiltinEffect {
public:
    static constexpr int32_t PARAM_GAIN = 1;  // word value

    explicit Gainer(Song& song) : BuiltinEffect(song, MACHINE_GAINER, "Gainer") {}
    const char* GetName() const override { return "Gainer"; }
    void tweak(int32_t number, TweakValue value) override;

protected:
    void process(float* left, float* right, int32_t count) override;
};

} // namespace vantor
