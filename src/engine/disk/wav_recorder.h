#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/disk/byte_ring.h"
#include "engine/disk/safe_file.h"

namespace vantor {

// Writes 8- or 16-bit PCM RIFF/WAVE files. Opened and closed on the user-interface thread; frames
// come from one producer at a time (the audio thread, or a caller holding the lock it holds). A
// real-time producer only copies them into a preallocated ring; a writer thread owned by the recorder
// drains the ring into the file and closes it (header, close, freeing), so no disk work happens on it.
//
// A disk recording (InPlace) writes the file it records as it grows; a render (ReplaceAtClose) writes
// a temporary file beside it that a successful close renames over the target, so a render that fails
// or is abandoned leaves the previous file as it was. Both refuse what SafeFile refuses. A write that
// fails (a full disk) stops the recording: closing then gives a real-time recording (a live take,
// either mode) a header that matches the frames the file holds, and drops an offline render's
// temporary file. Recording stops at the largest data
// size a WAV header can describe; the file closes as a valid WAV of that size. A real-time producer
// never waits: when the disk falls so far behind that the ring is full, the recording stops there
// (an overrun) and the file closes with every frame before it. An offline producer (frames asked for
// faster than real time) may wait for the disk, so it needs neither ring nor thread: it writes
// through the stream's buffer itself, and the close runs in the thread that waits for it.
class WavRecorder {
public:
    enum Status : int32_t { OK = 0, FILE_ERROR = 3, WRONG_ARGUMENT = 4 };
    enum class WriteMode { InPlace, ReplaceAtClose };
    enum class Pace { RealTime, Offline };

    // The most data bytes a RIFF size of 32 bits can count (36 + data), in whole 16-bit stereo frames.
    static constexpr uint64_t MAX_DATA_BYTES = (UINT32_MAX - 36) / 4 * 4;
    // The ring between the producer and the writer: about 11 s of 16-bit stereo at 96 kHz.
    static constexpr size_t RING_BYTES = size_t(4) << 20;

    WavRecorder() = default;
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    // User-interface thread: completes a recording still open, then opens the next.
    Status openRecording(const std::string& path, int32_t rate, int32_t bits, int32_t channels,
                         WriteMode mode = WriteMode::InPlace, Pace pace = Pace::RealTime);
    // Producer: left and right are already limited to the sample range.
    Status writeFrame(int32_t left, int32_t right);
    // Producer: `count` frames of interleaved left/right samples in one write (at most 256 a call).
    Status writeFrames(const int16_t* stereo, int32_t count);

    // Producer (real-time safe): no more frames; the writer closes the file once it has written
    // everything queued. With `keep` false a render's temporary file is dropped instead.
    void finishWriting(bool keep = true);
    // Producer side: the output now runs at `rate`, not at the recording's; no more frames come (the
    // file keeps those before) and the recording counts as stopped early.
    void stopAtOutputRate(int32_t rate);
    // User-interface thread: finishes writing and waits until the file is closed; the close's status
    // (OK when nothing was open).
    Status closeRecording();
    // User-interface thread: waits for a close already asked for (an offline recording closes here);
    // its status (OK when none).
    Status waitUntilClosed();
    // Ends a recording without keeping it: a render's temporary file is removed (the previous file
    // stays); a disk recording is closed as `closeRecording` closes it.
    void abandonRecording();

    // From open until the file is closed (which may be a moment after the producer finished).
    bool isWriting() const { return state_.load(std::memory_order_acquire) != State::Closed; }
    uint32_t dataSize() const { return dataSize_.load(std::memory_order_relaxed); }
    uint32_t riffSize() const { return riffSize_.load(std::memory_order_relaxed); }
    int32_t rate() const { return rate_; }

    // Why the last recording stopped early: a write failed (`failure` is its errno value), the data
    // reached the largest size (`limitReached`), the disk fell behind (`overrun`) or the output's rate
    // changed (`outputRate`, 0 when it did not). Kept until the next openRecording; final once the file
    // is closed.
    bool failed() const { return failure() != 0 || limitReached() || overrun() || outputRate() != 0; }
    int failure() const { return failure_.load(std::memory_order_relaxed); }
    bool limitReached() const { return limitReached_.load(std::memory_order_relaxed); }
    bool overrun() const { return overrun_.load(std::memory_order_relaxed); }
    int32_t outputRate() const { return outputRate_.load(std::memory_order_relaxed); }
    // What to tell the user when a recording stopped early (empty when it did not).
    std::string failureText() const;
    // The largest data size (MAX_DATA_BYTES unless a test makes it small); whole frames only.
    void setDataLimit(uint64_t bytes) { dataLimit_ = bytes; }
    // The ring's size from the next openRecording on (RING_BYTES unless a test makes it small).
    void setRingSize(size_t bytes) { ringBytes_ = bytes; }

private:
    enum class State { Closed, Writing, Finishing };
    bool writeBytes(const void* bytes, size_t n);
    bool writeU32(uint32_t v);
    bool writeU16(uint16_t v);
    bool writeHeader();
    Status appendData(const uint8_t* bytes, size_t n);
    bool queue(const uint8_t* bytes, size_t n);
    void addData(size_t n);
    void startWriter();
    void wakeWriter();
    void writerLoop();
    void drain();
    void closeFile();
    Status completeFile();
    void trimToWhatTheDiskHolds();
    bool writeHeaderSizes();
    void release();

    std::atomic<State> state_{State::Closed};
    std::atomic<bool> keep_{true};
    SafeFile file_;
    std::FILE* stream_ = nullptr;
    ByteRing ring_;
    std::thread writer_;
    std::mutex wakeMutex_;  // the writer's sleep; never taken by the producer
    std::condition_variable wake_;
    bool wakeRequested_ = false;
    Status closeStatus_ = OK;
    bool replacing_ = false;
    Pace pace_ = Pace::RealTime;
    std::atomic<uint32_t> riffSize_{0};
    std::atomic<uint32_t> dataSize_{0};
    long dataHeaderPosition_ = 0;
    int32_t rate_ = 44100;
    int32_t channels_ = 2;
    int32_t bits_ = 16;
    uint32_t bytesPerSecond_ = 176400;
    uint16_t blockAlign_ = 4;
    uint64_t dataLimit_ = MAX_DATA_BYTES;
    size_t ringBytes_ = RING_BYTES;
    std::atomic<int> failure_{0};
    std::atomic<bool> limitReached_{false};
    std::atomic<bool> overrun_{false};
    std::atomic<int32_t> outputRate_{0};
};

} // namespace vantor
