// The recorder's writer thread: drains the ring into the file and closes it.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/disk/wav_recorder.h"

namespace vantor {

namespace {
constexpr size_t HEADER_BYTES = 44;
// How long the writer sleeps between drains; the ring holds seconds, so this only sets how soon a
// close starts after the producer finished.
constexpr auto WRITER_POLL = std::chrono::milliseconds(10);

// A chunk header: the four-character code and a 32-bit size.
void chunkHeader(const char (&code)[5], uint32_t size, uint8_t out[8]) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(code[i]);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(size >> (8 * i));
}
} // namespace

void WavRecorder::startWriter() {
    wakeRequested_ = false;
    state_.store(State::Writing, std::memory_order_release);
    writer_ = std::thread(&WavRecorder::writerLoop, this);
}

void WavRecorder::wakeWriter() {
    {
        std::lock_guard guard(wakeMutex_);
        wakeRequested_ = true;
    }
    wake_.notify_one();
}

void WavRecorder::finishWriting(bool keep) {
    if (state_.load(std::memory_order_relaxed) != State::Writing) return;
    keep_.store(keep, std::memory_order_relaxed);
    state_.store(State::Finishing, std::memory_order_release);
}

WavRecorder::Status WavRecorder::waitUntilClosed() {
    if (writer_.joinable()) {
        wakeWriter();
        writer_.join();
    } else if (state_.load(std::memory_order_acquire) == State::Finishing) {
        closeFile();  // offline: no writer thread
    }
    const Status s = closeStatus_;
    closeStatus_ = OK;
    return s;
}

WavRecorder::Status WavRecorder::closeRecording() {
    finishWriting(true);
    return waitUntilClosed();
}

void WavRecorder::abandonRecording() {
    finishWriting(false);
    waitUntilClosed();
}

// Writes what is queued; after a failed write the rest is dropped (the producer stops at its next
// write, and closing keeps what reached the disk).
void WavRecorder::drain() {
    const ByteRing::Pieces p = ring_.queued();
    if (p.total() == 0) return;
    if (failure() == 0 && !(writeBytes(p.first, p.firstSize) && writeBytes(p.second, p.secondSize)))
        failure_ = errno ? errno : EIO;
    ring_.release(p.total());
}

void WavRecorder::writerLoop() {
    for (;;) {
        // Read before draining: every byte queued before the producer finished is then in the ring.
        const bool finishing = state_.load(std::memory_order_acquire) == State::Finishing;
        drain();
        if (finishing) break;
        std::unique_lock lock(wakeMutex_);
        wake_.wait_for(lock, WRITER_POLL, [this] { return wakeRequested_; });
        wakeRequested_ = false;
    }
    closeFile();
}

void WavRecorder::closeFile() {
    if (keep_.load(std::memory_order_relaxed) || !replacing_) {
        closeStatus_ = completeFile();
    } else {
        release();  // an abandoned render keeps the previous file
        closeStatus_ = OK;
    }
    state_.store(State::Closed, std::memory_order_release);
}

// After a failed write the file holds what reached the disk: it is cut to whole frames and the sizes
// follow it.
void WavRecorder::trimToWhatTheDiskHolds() {
    __fpurge(stream_);
    std::clearerr(stream_);
    struct stat st {};
    const int fd = fileno(stream_);
    const uint64_t size = fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : HEADER_BYTES;
    uint64_t data = size > HEADER_BYTES ? size - HEADER_BYTES : 0;
    data = std::min<uint64_t>(data - data % blockAlign_, dataLimit_);
    // A failed cut leaves part of a frame after the data, which readers following the header ignore.
    if (ftruncate(fd, static_cast<off_t>(HEADER_BYTES + data)) != 0) errno = 0;
    dataSize_ = static_cast<uint32_t>(data);
    riffSize_ = static_cast<uint32_t>(36 + data);
}

bool WavRecorder::writeHeaderSizes() {
    uint8_t riff[8], data[8];
    chunkHeader("RIFF", riffSize(), riff);
    chunkHeader("data", dataSize(), data);
    const int fd = fileno(stream_);
    return pwrite(fd, data, 8, dataHeaderPosition_) == 8 && pwrite(fd, riff, 8, 0) == 8;
}

// Writer thread: the header's sizes, then the close (a render's rename). An offline render that
// failed keeps the previous file, since it can run again; a live take cannot, so it keeps what
// reached the disk.
WavRecorder::Status WavRecorder::completeFile() {
    if (std::fflush(stream_) != 0 && failure() == 0) failure_ = errno ? errno : EIO;
    if (failure() != 0) {
        if (replacing_ && pace_ == Pace::Offline) {
            release();
            return FILE_ERROR;
        }
        trimToWhatTheDiskHolds();
    }
    if (!writeHeaderSizes()) {
        if (failure() == 0) failure_ = errno ? errno : EIO;
        release();
        return FILE_ERROR;
    }
    const bool committed = file_.commit();
    if (!committed && failure() == 0) failure_ = file_.error();
    stream_ = nullptr;
    return committed ? OK : FILE_ERROR;
}

} // namespace vantor
