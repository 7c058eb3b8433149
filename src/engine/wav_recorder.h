#pragma once
#include <cstdint>
#include <string>

#include "engine/safe_file.h"

namespace vantor {

// Writes 8- or 16-bit PCM RIFF/WAVE files frame by frame through a buffered stream. Opened and
// closed on the user-interface thread (or at the wrap-around, on the audio thread), written on the
// audio thread.
//
// A disk recording (InPlace) writes the file it records as it grows; a render (ReplaceAtClose) writes
// a temporary file beside it that a successful close renames over the target, so a render that fails
// or is abandoned leaves the previous file as it was. Both refuse what SafeFile refuses. A write that
// fails (a full disk) stops the recording: closing then gives a disk recording a header that matches
// the frames the file holds, and drops a render's temporary file. Recording stops at the largest data
// size a WAV header can describe; the file closes as a valid WAV of that size.
class WavRecorder {
public:
    enum Status : int32_t { OK = 0, FILE_ERROR = 3, WRONG_ARGUMENT = 4 };
    enum class WriteMode { InPlace, ReplaceAtClose };

    // The most data bytes a RIFF size of 32 bits can count (36 + data), in whole 16-bit stereo frames.
    static constexpr uint64_t MAX_DATA_BYTES = (UINT32_MAX - 36) / 4 * 4;

    WavRecorder() = default;
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    Status openRecording(const std::string& path, int32_t rate, int32_t bits, int32_t channels,
                         WriteMode mode = WriteMode::InPlace);
    // left and right are already limited to the sample range.
    Status writeFrame(int32_t left, int32_t right);
    // `count` frames of interleaved left/right samples in one write (at most 256 frames a call).
    Status writeFrames(const int16_t* stereo, int32_t count);
    Status closeRecording();
    // Ends a recording without keeping it: a render's temporary file is removed (the previous file
    // stays); a disk recording is closed as `closeRecording` closes it.
    void abandonRecording();

    bool isWriting() const { return mode_ == Mode::Writing; }
    uint32_t dataSize() const { return dataSize_; }
    uint32_t riffSize() const { return riffSize_; }

    // Why the last recording stopped early: a write failed (`failure` is its errno value), or the data
    // reached the largest size (`limitReached`). Kept until the next openRecording.
    bool failed() const { return failure_ != 0 || limitReached_; }
    int failure() const { return failure_; }
    bool limitReached() const { return limitReached_; }
    // What to tell the user when a recording stopped early (empty when it did not).
    std::string failureText() const;
    // The largest data size (MAX_DATA_BYTES unless a test makes it small); whole frames only.
    void setDataLimit(uint64_t bytes) { dataLimit_ = bytes; }

private:
    enum class Mode { Closed, Writing };
    bool writeBytes(const void* bytes, size_t n);
    bool writeU32(uint32_t v);
    bool writeU16(uint16_t v);
    Status appendData(const uint8_t* bytes, size_t n);
    void trimToWhatTheDiskHolds();
    bool writeHeaderSizes();
    void release();

    Mode mode_ = Mode::Closed;
    SafeFile file_;
    std::FILE* stream_ = nullptr;
    bool replacing_ = false;
    uint32_t riffSize_ = 0;
    uint32_t dataSize_ = 0;
    long dataHeaderPosition_ = 0;
    int32_t rate_ = 44100;
    int32_t channels_ = 2;
    int32_t bits_ = 16;
    uint32_t bytesPerSecond_ = 176400;
    uint16_t blockAlign_ = 4;
    uint64_t dataLimit_ = MAX_DATA_BYTES;
    int failure_ = 0;
    bool limitReached_ = false;
};

} // namespace vantor
