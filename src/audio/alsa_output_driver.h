#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "audio/fed_driver.h"

namespace vantor {

// The stored settings of ALSA Output, in the subkey "AlsaOutput".
struct AlsaOutputSettings {
    int32_t samplesPerSec = 44100;
    int32_t deviceId = 0;  // index into AlsaSetup::outputDevices()
    int32_t blockCount = 4;
    int32_t blockSize = 8192;  // bytes; a block holds blockSize / 4 frames
    int32_t pollSleep = 20;    // ms between passes
    int32_t dither = 0;
    bool operator==(const AlsaOutputSettings&) const = default;

    static constexpr int32_t MIN_BLOCKS = 2, MAX_BLOCKS = 8;
    static constexpr int32_t MIN_BLOCK_SIZE = 512, MAX_BLOCK_SIZE = 32256, BLOCK_SIZE_STEP = 512;
    // The dialog's field rules: a value outside its range is rewritten to the nearest bound.
    static int32_t fitBlockCount(int32_t n);
    static int32_t fitBlockSize(int32_t n);
    // Empty when both fields lie within range, else the range message for the first that does not.
    std::string validate() const;
};

// The back end that plays through an ALSA PCM by writing whole blocks: the ring of `blockCount`
// blocks of `blockSize` bytes becomes the PCM's periods, and a polling thread refills every block the
// device has room for. Its messages have the caption "ALSA Output driver".
class AlsaOutputDriver final : public ConfigurableDriver<AlsaOutputSettings> {
public:
    AlsaOutputDriver(SettingsStore& store, MessageSink& messages, const AlsaSetup& alsa = AlsaSetup::system());
    ~AlsaOutputDriver() override;

    int32_t GetWritePos() override;
    int32_t GetPlayPos() override;
    int32_t GetNumBuffers() override { return settings_.blockCount; }
    int32_t GetBufferSize() override { return settings_.blockSize; }
    const char* GetDriverInfo() override { return "ALSA Output"; }

    void writeSettings() override;


    // The MIDI input's resynchronisation request, raised at every start; null while there is none.
    std::atomic<bool>* resyncRequest = nullptr;

    // The device that a start opens.
    std::string deviceName() const;

private:
    Stored loadStored(AlsaOutputSettings& s) const override;
    bool openDevice() override;
    void pass() override;
    bool closeDevice() override;
    int32_t pollMs() const override { return settings_.pollSleep; }
    void started() override {
        if (resyncRequest) resyncRequest->store(true, std::memory_order_relaxed);
    }

    _snd_pcm* pcm_ = nullptr;
    std::unique_ptr<uint32_t[]> blocks_;  // blockCount blocks of blockSize / 4 frames
    int32_t blockFrames_ = 0;
    int32_t currentBlock_ = 0;
    std::atomic<uint64_t> framesWritten_{0};
    uint64_t lastPlayed_ = 0;  // feeding thread
};

} // namespace vantor
