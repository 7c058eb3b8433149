#pragma once
#include "machines/builtin_effect.h"
#include "machines/delay_line.h"

namespace vantor {

// Independent left and right echoes with feedback, dry and wet levels ("Ruviv Delay").
class Delay final : public BuiltinEffect {
public:
    // Word values; dry and wet take word value − 100.
    static constexpr int32_t PARAM_DELAY_LEFT = 1;
    static constexpr int32_t PARAM_DELAY_RIGHT = 2;
    static constexpr int32_t PARAM_FEEDBACK_LEFT = 3;
    static constexpr int32_t PARAM_FEEDBACK_RIGHT = 4;
    static constexpr int32_t PARAM_DRY = 5;
    static constexpr int32_t PARAM_WET = 6;

    explicit Delay(Song& song) : BuiltinEffect(song, MACHINE_DELAY, "Delay") {}
    void Init() override;
    const char* GetName() const override { return "Ruviv Delay"; }
    void tweak(int32_t number, TweakValue value) override;

    // The only way times and feedbacks change. 0 leaves a value unchanged, so a feedback of 0 cannot
    // be set. Times are limited to 1..65535; a time that differs from the current one restarts that
    // channel's positions (the line keeps its contents).
    void setTimes(int32_t timeLeft, int32_t timeRight, int32_t feedbackLeft_, int32_t feedbackRight_);

    // Where the channel writes next and where it reads (the write position minus the delay time).
    int32_t writeIndex(int channel) const { return channels_[channel].write; }
    int32_t readIndex(int channel) const;

    Relaxed<int32_t> delayLeft{0};
    Relaxed<int32_t> delayRight{0};
    Relaxed<int32_t> feedbackLeft{0};
    Relaxed<int32_t> feedbackRight{0};

protected:
    void process(float* left, float* right, int32_t count) override;
    void bindParameters(ReservedBinding& binding) override;  // ten-field block, fields 1..4

private:
    struct Channel {
        DelayLine line;
        Relaxed<int32_t> write{0};
    };
    void setTime(Relaxed<int32_t>& time, Channel& channel, int32_t value);
    Channel channels_[2];
};

} // namespace vantor
