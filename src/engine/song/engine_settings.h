#pragma once
#include <atomic>
#include <cstdint>

#include "engine/system/relaxed.h"

namespace vantor {

// The output rate. Its one home is the current audio driver's rate field, which the Configuration
// attaches; while nothing is attached (tests, tools without a driver) the rate lives here. Reads and
// writes go to the attached field, so the two never drift apart.
class OutputRate {
public:
    OutputRate() = default;
    OutputRate(const OutputRate&) = delete;
    OutputRate& operator=(const OutputRate&) = delete;

    operator int32_t() const noexcept { return load(); }
    int32_t load() const noexcept { return home_.load(std::memory_order_acquire)->load(); }
    OutputRate& operator=(int32_t rate) noexcept {
        store(rate);
        return *this;
    }
    void store(int32_t rate) noexcept { home_.load(std::memory_order_acquire)->store(rate); }

    // User-interface thread. Null detaches: the rate then lives here again, keeping its last value.
    void attach(Relaxed<int32_t>* home) noexcept {
        if (!home) {
            own_.store(load());
            home = &own_;
        }
        home_.store(home, std::memory_order_release);
    }

private:
    Relaxed<int32_t> own_{44100};
    std::atomic<Relaxed<int32_t>*> home_{&own_};
};

// What the engine reads of the settings while it renders: the current output rate and the
// auto-stop flag. Written on the user-interface thread, read plainly on the audio thread. The
// Configuration owns both.
struct EngineSettings {
    OutputRate samplesPerSec;
    Relaxed<bool> autoStop{false};
};

} // namespace vantor
