#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "audio/alsa_setup.h"
#include "audio/audio_driver.h"
#include "config/memory_settings.h"
#include "support/test_song.h"

namespace vantor::test {

// A private ALSA configuration with PCMs that need no sound card: "vantor_null" consumes at once,
// "vantor_file" writes what it gets to `rawPath()` as raw bytes, "vantor_broken" names a card that does
// not exist.
class PrivateAlsa {
public:
    PrivateAlsa();
    const AlsaSetup& setup() const { return *setup_; }
    std::string rawPath() const { return dir_.file("out.raw"); }

private:
    TempDir dir_;
    std::unique_ptr<AlsaSetup> setup_;
};

// A render callback over the Player that counts the frames it hands out; once `holdAt` frames have
// gone out the feeding thread waits inside the callback (and `holding` rises) until holdAt is raised.
struct CountingRender {
    Player* player = nullptr;
    std::atomic<uint64_t> frames{0};
    std::atomic<uint64_t> holdAt{~0ull};
    std::atomic<bool> holding{false};
    static const float* work(void* context, int32_t& count);
    void waitForFrames(uint64_t n) const;
    void waitUntilHeld() const;
    void holdNextAt(uint64_t n) {
        holding = false;
        holdAt = n;
    }
};

// A generator whose output never repeats within a test: a ramp of the frames it has made.
class RampGenerator final : public Machine {
public:
    explicit RampGenerator(Song& song) : Machine(song, MACHINE_SAMPLER, MODE_GENERATOR, "Ramp") {}
    void Work(int32_t count) override;
    const char* GetName() const override { return "Ramp"; }

private:
    int32_t phase_ = 0;
};

// A song with a ramp generator into the Master, started at line 0.
struct PlayingSong : SongFixture {
    PlayingSong();
};

} // namespace vantor::test
