#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace vantor {

// Writes 8- or 16-bit PCM RIFF/WAVE files frame by frame through a buffered stream. Opened and
// closed on the user-interface thread (or at the wrap-around, on the audio thread), written on the
// audio thread.
class WavRecorder {
public:
    enum Status : int32_t { OK = 0, FILE_ERROR = 3, WRONG_ARGUMENT = 4 };

    WavRecorder() = default;
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    Status openRecording(const std::string& path, int32_t rate, int32_t bits, int32_t channels);
    // left and right are already limited to the sample range.
    Status writeFrame(int32_t left, int32_t right);
    // `count` frames of interleaved left/right samples in one write (at most 256 frames a call).
    Status writeFrames(const int16_t* stereo, int32_t count);
    Status closeRecording();

    bool isWriting() const { return mode_ == Mode::Writing; }
    uint32_t dataSize() const { return dataSize_; }
    uint32_t riffSize() const { return riffSize_; }

private:
    enum class Mode { Closed, Writing };
    bool writeBytes(const void* bytes, size_t n);
    bool writeU32(uint32_t v);
    bool writeU16(uint16_t v);

    Mode mode_ = Mode::Closed;
    std::FILE* file_ = nullptr;
    char* buffer_ = nullptr;
    uint32_t riffSize_ = 0;
    uint32_t dataSize_ = 0;
    long dataHeaderPosition_ = 0;
    int32_t rate_ = 44100;
    int32_t channels_ = 2;
    int32_t bits_ = 16;
    uint32_t bytesPerSecond_ = 176400;
    uint16_t blockAlign_ = 4;
};

} // namespace vantor
