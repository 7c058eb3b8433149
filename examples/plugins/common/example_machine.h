#pragma once
// The base the example machines share: parameter values held to their ranges, and the bookkeeping
// of when the derived settings must be prepared again (a parameter or the sample rate changed).
#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "example_dsp.h"
#include "vantor_plugin.h"

namespace example {

// The list of parameter pointers a PluginInfo hands over, made from the table of parameters.
template <size_t N>
struct ParameterList {
    explicit constexpr ParameterList(const vantor::sdk::PluginParameter (&table)[N]) {
        for (size_t i = 0; i < N; ++i) pointers[i] = &table[i];
    }
    const vantor::sdk::PluginParameter* pointers[N] = {};
};

template <class Machine, int PARAMETERS>
class ExampleMachine : public vantor::sdk::PluginMachineBase<Machine> {
public:
    explicit ExampleMachine(const vantor::sdk::PluginParameter* parameters) : parameters_(parameters) {
        this->values = current_;
    }

    void ParameterTweak(int32_t parameter, int32_t value) override {
        if (parameter < 0 || parameter >= PARAMETERS) return;
        const vantor::sdk::PluginParameter& p = parameters_[parameter];
        current_[parameter] = std::clamp(value, p.minValue, p.maxValue);
        changed_ = true;
    }

protected:
    // The host's output rate, held to lo..hi (what the machine's buffers were sized for).
    float sampleRate(float lo, float hi) const {
        return std::clamp(static_cast<float>(this->callbacks->GetSampleRate()), lo, hi);
    }
    // True once after a parameter change, after a change of rate, and at first; records the rate.
    bool mustPrepare(float rate) {
        if (!changed_ && rate == rate_) return false;
        changed_ = false;
        rate_ = rate;
        return true;
    }
    void forgetPrepared() {
        changed_ = true;
        settled_ = false;
    }
    // Smoothers start at their first targets and glide to every later one. Call settle once per
    // preparation, after any settleGroup calls.
    void settle(std::initializer_list<Smoother*> smoothers) {
        if (!settled_)
            for (Smoother* s : smoothers) s->jump(s->target());
        settled_ = true;
    }
    // True until the first settle after Init: values that ramp should start at their targets.
    bool settling() const { return !settled_; }
    void settleGroup(Smoother* group, int count) {
        if (!settled_)
            for (int i = 0; i < count; ++i) group[i].jump(group[i].target());
    }
    int32_t value(int parameter) const { return current_[parameter]; }
    float rate() const { return rate_; }

private:
    const vantor::sdk::PluginParameter* parameters_;
    int32_t current_[PARAMETERS] = {};
    float rate_ = 0.0f;
    bool changed_ = true;
    bool settled_ = false;
};

} // namespace example
