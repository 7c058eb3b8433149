#pragma once
#include <cstdint>
#include <functional>

#include "engine/system/relaxed.h"

namespace vantor {

// The render callback: the Player's `work`. count frames are wanted (at most 32768; left unchanged);
// returns count interleaved stereo float frames, ±32768 at full scale.
using RenderCallback = const float* (*)(void* context, int32_t& count);

// One output back end. Every operation runs on the user-interface thread; the driver's own feeding
// thread is the only caller of the render callback.
class AudioDriver {
public:
    // The twelve operations in slot order.
    virtual ~AudioDriver() = default;
    virtual void Initialize(void* window, RenderCallback callback, void* context) {
        (void)window;
        (void)callback;
        (void)context;
    }
    virtual void Reset() {}
    virtual bool Enable(bool on) {
        (void)on;
        return false;
    }
    virtual int32_t GetWritePos() { return 0; }
    virtual int32_t GetPlayPos() { return 0; }
    virtual int32_t GetNumBuffers() { return 0; }
    virtual int32_t GetBufferSize() { return 0; }
    virtual void Configure() {}
    virtual bool Initialized() { return true; }
    virtual bool Configured() { return true; }
    virtual const char* GetDriverInfo() { return "Silent"; }

    Relaxed<int32_t> samplesPerSec{44100};  // the system's output rate while this driver is current
    bool initialized = false;
    bool configured = false;
    // Called by Enable(true) once the device runs at samplesPerSec and before the first render
    // callback, on the thread that enables: what depends on the rate follows it there.
    std::function<void(int32_t rate)> starting;

protected:
    void announceStart() {
        if (starting) starting(samplesPerSec);
    }
    RenderCallback callback_ = nullptr;
    void* context_ = nullptr;
};

// The base driver: produces no sound and never calls the render callback.
class SilentDriver final : public AudioDriver {};

} // namespace vantor
