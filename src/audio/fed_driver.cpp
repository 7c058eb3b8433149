/*
 * Runs the life cycle shared by the ALSA drivers: start opens the device and launches the feeding
 * thread, and stop ends the thread, shows its failures and closes the device. On that thread the
 * derived class's pass calls renderInto for audio and samplePlayed for the play clock, which other
 * threads read through estimatePlayed without a lock. Failures cross threads in the same
 * direction, held in atomics until reportFailures shows them. The remaining functions serve the
 * settings dialogs.
 */
#include "audio/fed_driver.h"

#include <algorithm>
#include <chrono>

#include "audio/sample_conversion.h"
#include "engine/song/limits.h"
#include "engine/system/messages.h"
#include "engine/system/realtime_section.h"

namespace vantor {

namespace {
// The steady clock does not jump when the system time is set, so differences between two readings
// stay usable.
int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

// Only pointers are kept, so the store, the message sink, the setup, the caption text and the lock
// must all outlive the driver.
FedDriver::FedDriver(SettingsStore& store, MessageSink& messages, const AlsaSetup& alsa, const char* caption,
                     std::mutex& classLock)
    : store_(&store), messages_(&messages), alsa_(&alsa), caption_(caption), classLock_(&classLock) {}

void FedDriver::Initialize(void* window, RenderCallback callback, void* context) {
    (void)window;
    Reset();  // the feeding thread reads the callback and the settings
    callback_ = callback;
    context_ = context;
    readSettings();
    initialized = true;
}

bool FedDriver::Enable(bool on) { return on ? start() : stop(); }

// Starting a running driver succeeds without reopening anything, so new settings need a stop
// first. The counters and the clock are reset before the thread exists, and the rate is announced
// before it can render.
bool FedDriver::start() {
    std::lock_guard guard(*classLock_);
    if (running()) return true;
    if (!callback_) return false;
    failedCall_ = nullptr;
    underruns_ = 0;
    sampledFrames_ = 0;
    advancing_ = false;
    if (!openDevice()) return false;
    lockProgramCode();
    announceStart();
    feeder_.start([this] { pass(); }, pollMs());
    // Set only after the device is open, so position queries return 0 until the fields they read
    // are ready.
    running_.store(true, std::memory_order_release);
    started();
    return true;
}

bool FedDriver::stop() {
    std::lock_guard guard(*classLock_);
    if (!running()) return true;
    // The thread must end before the device is closed, because pass uses the PCM. It also means
    // that the failures shown next are complete.
    feeder_.stop();
    reportFailures();
    // The driver never stays half open: a device that fails to close is reported and let go.
    const bool closed = closeDevice();
    running_.store(false, std::memory_order_release);
    return closed;
}

void FedDriver::show(const std::string& text) { messages_->show(text, caption_); }

void FedDriver::reportFailures() {
    // The exchange empties the slot, so a failure is shown once and the next one can be recorded.
    if (const char* call = failedCall_.exchange(nullptr)) show(alsaFailure(call, failedError_.load()));
}

void FedDriver::noteFailure(const char* call, int err) {
    const char* none = nullptr;
    // Only an empty slot is filled: later failures, often consequences of the first, do not
    // replace it.
    if (failedCall_.compare_exchange_strong(none, call)) failedError_.store(err);
}

// Splits a large block into requests of at most MAX_REQUEST_FRAMES. The callback must leave count
// positive, since the loop advances by it.
void FedDriver::renderInto(uint32_t* target, int32_t frames, bool dither) {
    while (frames > 0) {
        int32_t count = std::min(frames, MAX_REQUEST_FRAMES);
        const float* rendered = callback_(context_, count);
        if (dither)
            convertDithered(rendered, target, count);
        else
            convertPlain(rendered, target, count);
        target += count;
        frames -= count;
    }
}

// The sequence number is odd while the three values change and even when they belong together.
// This works for a single writer only, which is the feeding thread.
void FedDriver::samplePlayed(uint64_t played, bool advancing) {
    clockSequence_.fetch_add(1, std::memory_order_acq_rel);  // odd: being written
    sampledFrames_.store(played, std::memory_order_relaxed);
    sampledNanos_.store(nowNanos(), std::memory_order_relaxed);
    advancing_.store(advancing, std::memory_order_relaxed);
    clockSequence_.fetch_add(1, std::memory_order_release);
}

uint64_t FedDriver::estimatePlayed(uint64_t written) const {
    uint64_t frames;
    int64_t nanos;
    bool advancing;
    for (;;) {
        const uint32_t before = clockSequence_.load(std::memory_order_acquire);
        frames = sampledFrames_.load(std::memory_order_relaxed);
        nanos = sampledNanos_.load(std::memory_order_relaxed);
        advancing = advancing_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        // An odd or changed number means the values may be from two different samples, so they are
        // read again. The fence keeps those reads ahead of this check.
        if (!(before & 1) && clockSequence_.load(std::memory_order_relaxed) == before) break;
    }
    if (advancing) {
        const int64_t elapsed = std::max<int64_t>(0, nowNanos() - nanos);
        // Nanoseconds become microseconds first, which keeps the product small: 10 ms is 10000 µs,
        // and at 44100 Hz that adds 441 frames.
        frames += static_cast<uint64_t>(elapsed / 1000 * samplesPerSec.load() / 1000000);
    }
    // If the next sample comes late, the estimate stops at the frames written instead of running
    // past them.
    return std::min(frames, written);
}

int32_t ringLatencyMs(int32_t count, int32_t bytes, int32_t rate) {
    if (rate <= 0) return 0;
    // 250 is 1000 ms divided by 4 bytes per frame. Four blocks of 8192 bytes at 44100 Hz give 185
    // ms, rounded down.
    return static_cast<int32_t>(static_cast<int64_t>(count) * bytes * 250 / rate);
}

std::string latencyText(int32_t count, int32_t bytes, int32_t rate) {
    return formatMessage("Latency: %dms", ringLatencyMs(count, bytes, rate));
}

std::string rangeMessage(int32_t low, int32_t high) {
    return formatMessage("Please enter an integer between %d and %d.", low, high);
}

int32_t rateListIndex(int32_t rate) {
    // The 4 and the fallback 2 follow the length of DIALOG_RATES and the place of 44100 in it, so
    // a change to that table must change them too.
    for (int32_t i = 0; i < 4; ++i)
        if (DIALOG_RATES[i] == rate) return i;
    return 2;
}

} // namespace vantor
