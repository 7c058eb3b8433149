#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "audio/alsa_setup.h"
#include "audio/audio_driver.h"
#include "audio/feeding_thread.h"

namespace vantor {

class MessageSink;
class SettingsStore;

// What the two ALSA drivers share: the start/stop lock of the driver class, the feeding thread, the
// render-and-convert step, the play clock the positions are read from without touching the device,
// and failures noted on the feeding thread and shown later on the user-interface thread.
// Every public operation runs on the user-interface thread.
class FedDriver : public AudioDriver {
public:
    ~FedDriver() override = default;  // each driver's destructor stops it first

    void Initialize(void* window, RenderCallback callback, void* context) override;
    void Reset() override { Enable(false); }
    bool Enable(bool on) override;
    bool Initialized() override { return initialized; }
    bool Configured() override { return configured; }

    bool running() const { return running_.load(std::memory_order_acquire); }
    // Shows what went wrong on the feeding thread since the last call (the first failure of a run).
    void reportFailures();
    // Times the device ran out of data since start.
    uint32_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    // The device to open instead of the stored one; empty: the stored one.
    void setDeviceOverride(std::string name) { deviceOverride_ = std::move(name); }

    virtual void readSettings() = 0;
    virtual void writeSettings() = 0;

protected:
    FedDriver(SettingsStore& store, MessageSink& messages, const AlsaSetup& alsa, const char* caption,
              std::mutex& classLock);

    // Under the class lock, not running: opens the device and prepares the ring; on failure shows
    // the message, leaves nothing open and returns false.
    virtual bool openDevice() = 0;
    // Feeding thread: one refill pass.
    virtual void pass() = 0;
    // Under the class lock, after the thread ended: releases the device; false after a failure (shown).
    virtual bool closeDevice() = 0;
    virtual int32_t pollMs() const = 0;
    // Under the class lock, once output runs.
    virtual void started() {}

    bool start();
    bool stop();
    void show(const std::string& text);

    // Feeding thread: fills `frames` words from the render callback.
    void renderInto(uint32_t* target, int32_t frames, bool dither);
    // Feeding thread: remembers the first failure until reportFailures; `call` is a literal.
    void noteFailure(const char* call, int err);
    void noteUnderrun() { underruns_.fetch_add(1, std::memory_order_relaxed); }
    // Feeding thread: frames the device has played by now, and whether it is playing.
    void samplePlayed(uint64_t played, bool advancing);
    // Any thread: frames played, estimated from the last sample and the time since, never beyond
    // `written`.
    uint64_t estimatePlayed(uint64_t written) const;

    SettingsStore* store_;
    MessageSink* messages_;
    const AlsaSetup* alsa_;
    const char* caption_;
    std::string deviceOverride_;
    std::atomic<bool> running_{false};

private:
    std::mutex* classLock_;
    FeedingThread feeder_;
    std::atomic<const char*> failedCall_{nullptr};
    std::atomic<int> failedError_{0};
    std::atomic<uint32_t> underruns_{0};
    std::atomic<uint32_t> clockSequence_{0};
    std::atomic<uint64_t> sampledFrames_{0};
    std::atomic<int64_t> sampledNanos_{0};
    std::atomic<bool> advancing_{false};
};

// A FedDriver with its settings record: the settings dialog hook and the apply-and-restart rule.
// The record's samplesPerSec lives in the driver's own rate field.
template <typename Settings>
class ConfigurableDriver : public FedDriver {
public:
    Settings settings() const {
        Settings s = settings_;
        s.samplesPerSec = samplesPerSec;
        return s;
    }
    // Stops an initialized driver, takes `next` and starts again; writes them to the store when that
    // start succeeds (or the driver is not initialized). When it fails the old settings come back and
    // the driver starts with them; the store keeps the old ones. Returns whether `next` stands.
    bool applySettings(const Settings& next) {
        const Settings old = settings();
        if (initialized) Enable(false);
        take(next);
        configured = true;
        if (!initialized || Enable(true)) {
            writeSettings();
            return true;
        }
        take(old);
        Enable(true);
        return false;
    }
    // Shows the stored settings in the dialog and applies what it confirms. A running driver keeps
    // its settings until then: the feeding thread reads them.
    void Configure() override {
        Settings edited;
        loadStored(edited);
        if (dialog && dialog(edited)) applySettings(edited);
    }
    // The defaults, then the stored settings; `configured` tells whether all were stored, and keeps
    // its value when the driver's key is missing.
    void readSettings() override {
        Settings s;
        const Stored stored = loadStored(s);
        take(s);
        if (stored != Stored::NoKey) configured = stored == Stored::All;
    }
    // The settings dialog: given the stored settings, true on OK with the edited ones.
    std::function<bool(Settings&)> dialog;

protected:
    using FedDriver::FedDriver;
    enum class Stored { NoKey, Some, All };
    // Reads the stored settings over `s` (the defaults), fitting damaged values into range.
    virtual Stored loadStored(Settings& s) const = 0;
    void take(const Settings& s) {
        settings_ = s;
        samplesPerSec = s.samplesPerSec;
    }
    Settings settings_;
};

// The latency the settings dialogs show: the whole ring, count × size × 250 ÷ rate ms.
int32_t ringLatencyMs(int32_t count, int32_t bytes, int32_t rate);
std::string latencyText(int32_t count, int32_t bytes, int32_t rate);  // "Latency: %dms"
// The message a field outside its range gets when the dialog is confirmed.
std::string rangeMessage(int32_t low, int32_t high);
// A stored rate outside 8000..192000 Hz is taken as the default 44100.
inline int32_t fitStoredRate(int32_t rate) { return rate >= 8000 && rate <= 192000 ? rate : 44100; }
// The rates the dialogs offer, in list order.
inline constexpr int32_t DIALOG_RATES[] = {96000, 48000, 44100, 22050};
// The list entry for a rate: its index, or that of 44100 when the rate is not offered.
int32_t rateListIndex(int32_t rate);

} // namespace vantor
