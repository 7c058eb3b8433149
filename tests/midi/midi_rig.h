#pragma once
#include <atomic>
#include <memory>

#include "audio/audio_driver.h"
#include "midi/midi_input.h"
#include "support/scripted_midi_backend.h"
#include "support/test_song.h"

namespace vantor::test {

// An output whose name and positions a test chooses.
class ClockedDriver final : public AudioDriver {
public:
    explicit ClockedDriver(const char* name = "ALSA Output") : name_(name) {}
    int32_t GetWritePos() override { return writePos; }
    int32_t GetPlayPos() override { return playPos; }
    int32_t GetNumBuffers() override { return buffers; }
    int32_t GetBufferSize() override { return bufferBytes; }
    const char* GetDriverInfo() override { return name_; }
    std::atomic<int32_t> writePos{0}, playPos{0};
    int32_t buffers = 0, bufferBytes = 0;

private:
    const char* name_;
};

// The fake "now" of the MIDI input's clock, in ms.
inline std::atomic<uint32_t> gNowMs{5000};
inline uint32_t fakeNow() { return gNowMs.load(); }

// A MidiInput over a song with a scripted back end whose device 0 is open, an output clock at 1000 Hz
// (a sample is a millisecond) and the fake clock; messages are sent with times relative to the start.
struct MidiRig {
    explicit MidiRig(const char* driverName = "ALSA Output") : driver(driverName) {
        gNowMs = 5000;
        driver.samplesPerSec = 1000;
        midi.setClock(&fakeNow);
        auto b = std::make_unique<ScriptedMidiBackend>();
        backend = b.get();
        midi.useBackend(std::move(b));
        midi.attach(f.song.get(), f.player.get());
        midi.setDriver(&driver);
        midi.setDevice(0, 0);
        midi.open();
    }
    void send(uint8_t status, uint8_t d1, uint8_t d2, uint32_t t = 0) { backend->send(status, d1, d2, 5000 + t); }
    // Program change p on channel c, after placing `slot` on generator bus p.
    void route(int32_t channel, int32_t slot, int32_t bus = 0) {
        f.song->generatorBus[bus] = static_cast<uint8_t>(slot);
        send(0xC0 | channel, static_cast<uint8_t>(bus), 0);
    }
    TestGenerator& generator(int32_t slot) { return f.at<TestGenerator>(slot); }

    SongFixture f;
    ClockedDriver driver;
    MidiInput midi{f.messages};
    ScriptedMidiBackend* backend = nullptr;
};

} // namespace vantor::test
