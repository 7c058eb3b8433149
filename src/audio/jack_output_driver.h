#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <jack/types.h>

#include "audio/audio_driver.h"
#include "engine/system/song_mutex.h"


namespace vantor {

class MessageSink;
class SettingsStore;

// The back end that plays through a JACK server: JACK's process callback renders the player's frames
// straight into two float output ports (scaled from ±32768 to ±1, no conversion, no dither). The rate
// is the server's. The ports connect to the system's playback ports, or to the stored port names
// ("Port1", "Port2" in the subkey "JackOutput"). Positions count frames of the server's clock.
// Its messages have the caption "JACK Output driver". Operations run on the user-interface thread
// unless noted.
class JackOutputDriver final : public AudioDriver {
public:
    JackOutputDriver(SettingsStore& store, MessageSink& messages);
    ~JackOutputDriver() override;

    void Initialize(void* window, RenderCallback callback, void* context) override;
    void Reset() override { Enable(false); }
    bool Enable(bool on) override;
    // Any thread.
    int32_t GetWritePos() override;
    int32_t GetPlayPos() override;
    int32_t GetNumBuffers() override { return 1; }
    int32_t GetBufferSize() override { return periodFrames_.load(std::memory_order_relaxed) * 4; }
    bool Initialized() override { return initialized; }
    bool Configured() override { return configured; }
    const char* GetDriverInfo() override { return "JACK Output"; }

    // The ports dialog with the stored ports; on OK the edited ones apply.
    void Configure() override;
    // Takes `next` as the ports and stores them; a running driver starts again connected to them.
    void applyPorts(std::vector<std::string> next);
    void readSettings();
    void writeSettings();
    // The ports ours connect to, in order (one port takes both); empty: the system's playback ports.
    std::vector<std::string> ports;
    // The ports dialog: given the stored ports, true on OK with the edited ones.
    std::function<bool(std::vector<std::string>& ports)> dialog;
    // The audio input ports of the server's other clients; empty when no server runs.
    std::vector<std::string> playbackPorts();

    bool running() const { return client_ != nullptr; }
    // Whether the server went away while the driver ran (any thread).
    bool vanished() const { return client_ && vanished_.load(std::memory_order_relaxed); }
    // After the server went away: shows it once and stops the driver. Call from the user-interface
    // thread's periodic update.
    void reportFailures();
    // Periods played as silence because the song's lock was taken, plus the server's xruns.
    uint32_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    uint32_t xruns() const { return xruns_.load(std::memory_order_relaxed); }

    // The lock the process callback may not wait for: when it is taken, the period is silence.
    SongMutex* songLock = nullptr;
    // The MIDI input's resynchronisation request, raised at every start; null while there is none.
    std::atomic<bool>* resyncRequest = nullptr;
    // The server's client name when one runs; empty otherwise.
    std::string clientName() const;

private:
    static int process(uint32_t frames, void* self);
    static void shutdown(JackStatus code, const char* reason, void* self);
    static int xrun(void* self);
    static void threadStarted(void* self);
    void render(uint32_t frames);
    bool connectPorts();
    void show(const std::string& text);

    SettingsStore* store_;
    MessageSink* messages_;
    _jack_client* client_ = nullptr;
    _jack_port* out_[2] = {nullptr, nullptr};
    std::atomic<bool> vanished_{false};
    std::atomic<uint32_t> underruns_{0};
    std::atomic<uint32_t> xruns_{0};
    std::atomic<int32_t> periodFrames_{0};
    std::atomic<uint64_t> framesWritten_{0};
    // The server frame at the start of the current period (high half) and the frames written before
    // it (low half, modulo 2^32), read together.
    std::atomic<uint64_t> cycle_{0};
};

} // namespace vantor
