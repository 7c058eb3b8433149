#pragma once
#include <cstdint>
#include <string>

#include "audio/fed_driver.h"

namespace vantor {

// The stored settings of ALSA Direct Output, in the subkey "AlsaDirect".
struct AlsaDirectSettings {
    int32_t samplesPerSec = 44100;
    int32_t bufferCount = 2;
    int32_t bufferSize = 8192;  // bytes per block
    int32_t deviceIndex = 0;    // position in the dialog's list
    std::string deviceName;     // "DeviceGuid"; empty: the default device
    bool dither = false;
    bool exclusive = true;
    bool operator==(const AlsaDirectSettings&) const = default;

    static constexpr int32_t MIN_BUFFERS = 2, MAX_BUFFERS = 16;
    static constexpr int32_t MIN_BUFFER_SIZE = 512, MAX_BUFFER_SIZE = 32768, BUFFER_SIZE_STEP = 512;
    static int32_t fitBufferCount(int32_t n);
    static int32_t fitBufferSize(int32_t n);
    std::string validate() const;
};

// Whether a play cursor lies strictly inside the block from playStart to playEnd (a range with
// playEnd below playStart wraps round the end of the buffer).
bool cursorInBlock(int32_t cursor, int32_t playStart, int32_t playEnd);

// The back end that writes an ALSA PCM in mmap access as one looping buffer of bufferCount blocks:
// a polling thread watches the hardware position and refills each block as soon as the device has
// left it. Exclusive mode opens the hardware device directly, without ALSA's conversions; shared
// mode the default device. Its messages have the caption "ALSA Direct driver".
class AlsaDirectDriver final : public ConfigurableDriver<AlsaDirectSettings> {
public:
    AlsaDirectDriver(SettingsStore& store, MessageSink& messages, const AlsaSetup& alsa = AlsaSetup::system());
    ~AlsaDirectDriver() override;

    int32_t GetWritePos() override;  // bytes into the buffer
    int32_t GetPlayPos() override;   // bytes into the buffer
    const char* GetDriverInfo() override { return "ALSA Direct Output"; }

    void writeSettings() override;

    std::string deviceName() const;
    int32_t totalBytes() const { return totalBytes_; }

private:
    Stored loadStored(AlsaDirectSettings& s) const override;
    bool openDevice() override;
    void pass() override;
    bool closeDevice() override;
    int32_t pollMs() const override { return 10; }
    bool restore();
    bool writeBlock();

    _snd_pcm* pcm_ = nullptr;
    int32_t blockBytes_ = 0;
    int32_t blockCount_ = 0;
    int32_t totalBytes_ = 0;
    uint64_t bufferFrames_ = 0;
    // Feeding thread.
    bool bufferPlaying_ = false;
    int32_t writeOffset_ = 0, playStart_ = 0, playEnd_ = 0, blocksDue_ = 0;
    uint64_t committed_ = 0;  // frames handed to the device since start
    std::atomic<uint64_t> committedShared_{0};
};

} // namespace vantor
