/*
 * Streams PCM frames into a WAV file whose two size fields start as zero and are filled in at
 * close. openRecording writes the 44-byte header, writeFrame and writeFrames pack samples low byte
 * first and meet in appendData, and closeRecording flushes, patches the sizes and commits. Once
 * the header is laid out, riffSize_ stays 36 above dataSize_, as both grow by the same amounts. An
 * error kept in failure_ makes later appends refuse; closing then trims an in-place file to whole
 * frames, or drops a render's temporary file.
 */
#include "engine/wav_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/messages.h"

namespace vantor {

namespace {
constexpr size_t HEADER_BYTES = 44;

// A four-character code from up to four characters, padded with spaces.
void fourCC(const char* text, uint8_t out[4]) {
    std::memset(out, ' ', 4);
    for (int i = 0; i < 4 && text[i]; ++i) out[i] = static_cast<uint8_t>(text[i]);
}

// A chunk header: the four-character code and a 32-bit size.
void chunkHeader(const char* code, uint32_t size, uint8_t out[8]) {
    fourCC(code, out);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(size >> (8 * i));
}
} // namespace

WavRecorder::~WavRecorder() {
    closeRecording();
    // closeRecording leaves an in-place file in the writing state when its header could not be
    // patched, so it is let go here.
    if (mode_ == Mode::Writing) release();
}

bool WavRecorder::writeBytes(const void* bytes, size_t n) { return std::fwrite(bytes, 1, n, stream_) == n; }

bool WavRecorder::writeU32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return writeBytes(b, 4);
}

bool WavRecorder::writeU16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return writeBytes(b, 2);
}

void WavRecorder::release() {
    file_.abandon();
    stream_ = nullptr;
    mode_ = Mode::Closed;
}

WavRecorder::Status WavRecorder::openRecording(const std::string& path, int32_t rate, int32_t bits,
                                               int32_t channels, WriteMode mode) {
    // Checked before anything is touched, so a wrong argument leaves a recording in progress
    // running.
    if (path.empty() || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate <= 0)
        return WRONG_ARGUMENT;
    // A file still open is completed properly before the next one starts.
    closeRecording();
    if (mode_ == Mode::Writing) release();
    rate_ = rate;
    bits_ = bits;
    channels_ = channels;
    // For 16-bit stereo at 44100 Hz: 16 * 2 / 8 = 4 bytes a frame, 176400 bytes a second.
    bytesPerSecond_ = static_cast<uint32_t>(bits * channels / 8) * static_cast<uint32_t>(rate);
    blockAlign_ = static_cast<uint16_t>(bits * channels / 8);
    failure_ = 0;
    limitReached_ = false;
    replacing_ = mode == WriteMode::ReplaceAtClose;

    if (!(replacing_ ? file_.create(path) : file_.createInPlace(path))) {
        failure_ = file_.error();
        return FILE_ERROR;
    }
    stream_ = file_.stream();
    uint8_t code[4];
    fourCC("RIFF", code);
    if (!writeBytes(code, 4) || !writeU32(0)) {
        // Zero in failure_ means no failure, so an unset errno is replaced by EIO.
        failure_ = errno ? errno : EIO;
        // The name is copied first because the removal comes after release(). Only an in-place
        // file is removed; for a render the target is the previous file, which must stay.
        const std::string created = file_.target();
        release();
        if (!replacing_) std::remove(created.c_str());
        return FILE_ERROR;
    }
    riffSize_ = 0;
    bool ok = true;
    fourCC("WAVE", code);
    ok = ok && writeBytes(code, 4);
    fourCC("fmt", code);
    // The 16 is the size of the chunk's body, and the 1 after it is the format tag for plain PCM.
    ok = ok && writeBytes(code, 4) && writeU32(16) && writeU16(1) && writeU16(static_cast<uint16_t>(channels_)) &&
         writeU32(static_cast<uint32_t>(rate_)) && writeU32(bytesPerSecond_) && writeU16(blockAlign_) &&
         writeU16(static_cast<uint16_t>(bits_));
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk (8 of
    // header, 16 of body) and 8 for the data header below make 36. With the first 8 bytes that
    // gives HEADER_BYTES.
    riffSize_ += 4 + 24;
    dataSize_ = 0;
    dataHeaderPosition_ = std::ftell(stream_);
    fourCC("data", code);
    ok = ok && writeBytes(code, 4) && writeU32(0);
    riffSize_ += 8;
    mode_ = Mode::Writing;
    return ok ? OK : FILE_ERROR;
}

// Audio thread: no allocation, buffered writes only. Data past the limit is not written; a failed
// write stops the recording.
WavRecorder::Status WavRecorder::appendData(const uint8_t* bytes, size_t n) {
    if (mode_ != Mode::Writing) return WRONG_ARGUMENT;
    if (failed()) return FILE_ERROR;
    const uint64_t room = dataLimit_ - dataSize_;
    if (n > room) {
        // Only whole frames go in: with 10 bytes of room and 4-byte frames, 10 - 10 % 4 = 8 bytes
        // are written and the rest is dropped.
        const size_t fits = static_cast<size_t>(room - room % blockAlign_);
        if (fits > 0 && writeBytes(bytes, fits)) {
            dataSize_ += static_cast<uint32_t>(fits);
            riffSize_ += static_cast<uint32_t>(fits);
        }
        // Kept apart from failure_, so closing takes the normal path and commits the file, a
        // render included.
        limitReached_ = true;
        return FILE_ERROR;
    }
    if (!writeBytes(bytes, n)) {
        failure_ = errno ? errno : EIO;
        return FILE_ERROR;
    }
    dataSize_ += static_cast<uint32_t>(n);
    riffSize_ += static_cast<uint32_t>(n);
    return OK;
}

WavRecorder::Status WavRecorder::writeFrame(int32_t left, int32_t right) {
    uint8_t bytes[4];
    size_t n = 0;
    if (bits_ == 16) {
        bytes[n++] = uint8_t(left);
        bytes[n++] = uint8_t(left >> 8);
        if (channels_ == 2) {
            bytes[n++] = uint8_t(right);
            bytes[n++] = uint8_t(right >> 8);
        }
    } else {
        bytes[n++] = uint8_t(left);
        if (channels_ == 2) bytes[n++] = uint8_t(right);
    }
    return appendData(bytes, n);
}

WavRecorder::Status WavRecorder::writeFrames(const int16_t* stereo, int32_t count) {
    if (mode_ != Mode::Writing) return WRONG_ARGUMENT;
    // The buffer below holds 256 frames of 16-bit stereo; other formats and longer runs go frame
    // by frame and stop at the first status that is not OK.
    if (bits_ != 16 || channels_ != 2 || count > 256) {
        for (int32_t n = 0; n < count; ++n)
            if (const Status s = writeFrame(stereo[2 * n], stereo[2 * n + 1]); s != OK) return s;
        return OK;
    }
    uint8_t bytes[256 * 4];
    for (int32_t i = 0; i < 2 * count; ++i) {
        // Low byte first, whatever the machine's own order: -2 is 0xFFFE and becomes FE FF.
        bytes[2 * i] = uint8_t(stereo[i]);
        bytes[2 * i + 1] = uint8_t(uint16_t(stereo[i]) >> 8);
    }
    return appendData(bytes, size_t(count) * 4);
}

// After a failed write the file holds what reached the disk: it is cut to whole frames and the sizes
// follow it.
void WavRecorder::trimToWhatTheDiskHolds() {
    // Drops the bytes still buffered, which could otherwise be written after the cut and spoil the
    // length computed below.
    __fpurge(stream_);
    std::clearerr(stream_);
    struct stat st {};
    const int fd = fileno(stream_);
    const uint64_t size = fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : HEADER_BYTES;
    uint64_t data = size > HEADER_BYTES ? size - HEADER_BYTES : 0;
    // A file of 1047 bytes holds 1003 after the header; 1003 % 4 = 3, so 1000 are kept, the file
    // is cut to 1044 and the RIFF size becomes 1036.
    data = std::min<uint64_t>(data - data % blockAlign_, dataLimit_);
    // A failed cut leaves part of a frame after the data, which readers following the header ignore.
    if (ftruncate(fd, static_cast<off_t>(HEADER_BYTES + data)) != 0) errno = 0;
    dataSize_ = static_cast<uint32_t>(data);
    riffSize_ = static_cast<uint32_t>(36 + data);
}

bool WavRecorder::writeHeaderSizes() {
    uint8_t riff[8], data[8];
    chunkHeader("RIFF", riffSize_, riff);
    chunkHeader("data", dataSize_, data);
    const int fd = fileno(stream_);
    // pwrite goes past the stream's buffer to fixed positions, so the stream must be flushed or
    // purged before this, as closeRecording does.
    return pwrite(fd, data, 8, dataHeaderPosition_) == 8 && pwrite(fd, riff, 8, 0) == 8;
}

WavRecorder::Status WavRecorder::closeRecording() {
    if (mode_ != Mode::Writing) return OK;
    // An earlier write error is kept in preference to one from this flush, since it is what
    // stopped the recording.
    if (std::fflush(stream_) != 0 && failure_ == 0) failure_ = errno ? errno : EIO;
    if (failure_ != 0) {
        if (replacing_) {
            release();  // a render that failed keeps the previous file
            return FILE_ERROR;
        }
        trimToWhatTheDiskHolds();
    }
    if (!writeHeaderSizes()) {
        if (failure_ == 0) failure_ = errno ? errno : EIO;
        if (!replacing_) return FILE_ERROR;  // stays open in the writing state
        release();
        return FILE_ERROR;
    }
    const bool committed = file_.commit();
    if (!committed && failure_ == 0) failure_ = file_.error();
    stream_ = nullptr;
    mode_ = Mode::Closed;
    // An in-place recording cut short by a failed write still returns OK here once trimmed and
    // committed; failed() tells the caller that it ended early.
    return committed ? OK : FILE_ERROR;
}

void WavRecorder::abandonRecording() {
    if (mode_ != Mode::Writing) return;
    if (replacing_) release();
    else closeRecording();
}

std::string WavRecorder::failureText() const {
    // Counts the sound kept so far: 882000 bytes at 176400 a second are 5.0 s. Closing after a
    // failed in-place write may lower it, as the trim resets dataSize_.
    const double seconds = bytesPerSecond_ > 0 ? double(dataSize_) / bytesPerSecond_ : 0.0;
    if (limitReached_)
        return formatMessage("The recording stopped after %.1f s: a WAV file holds at most 4 GiB of sound.", seconds);
    if (failure_ != 0)
        return formatMessage("The recording stopped after %.1f s: %s.", seconds, fileErrorText(failure_).c_str());
    return {};
}

} // namespace vantor
