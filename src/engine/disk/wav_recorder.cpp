/*
 * Opens WAV recordings, takes frames from the producer and turns the way a recording ended into a
 * message for the user. openRecording resets the state of the last take, creates the file and
 * writes a header with zero sizes. writeFrame and writeFrames turn samples into little-endian
 * bytes and pass them to appendData, which checks state and limit before queue sends them to the
 * ring or, offline, straight to the stream. The sizes counted on the way are what the close later
 * puts into the header.
 */
#include "engine/disk/wav_recorder.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/system/messages.h"

namespace vantor {

namespace {
// A four-character code from up to four characters, padded with spaces.
void fourCC(const char* text, uint8_t out[4]) {
    std::memset(out, ' ', 4);
    // A short code keeps the spaces set above: "fmt" becomes "fmt ", the four bytes RIFF requires.
    for (int i = 0; i < 4 && text[i]; ++i) out[i] = static_cast<uint8_t>(text[i]);
}
} // namespace

// Closing also joins the writer thread; destroying a std::thread that is still joinable would end
// the program.
WavRecorder::~WavRecorder() { closeRecording(); }

bool WavRecorder::writeBytes(const void* bytes, size_t n) { return std::fwrite(bytes, 1, n, stream_) == n; }

bool WavRecorder::writeU32(uint32_t v) {
    // Shifting gives little-endian bytes on any host: 36 becomes 24 00 00 00 in hexadecimal.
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
}

// The RIFF header after its first eight bytes, with a data size of 0.
bool WavRecorder::writeHeader() {
    uint8_t code[4];
    fourCC("WAVE", code);
    bool ok = writeBytes(code, 4);
    fourCC("fmt", code);
    // The 16 is the length of the fields that follow it (2 + 2 + 4 + 4 + 2 + 2), and format 1 is
    // PCM.
    ok = ok && writeBytes(code, 4) && writeU32(16) && writeU16(1) && writeU16(static_cast<uint16_t>(channels_)) &&
         writeU32(static_cast<uint32_t>(rate_)) && writeU32(bytesPerSecond_) && writeU16(blockAlign_) &&
         writeU16(static_cast<uint16_t>(bits_));
    // Taken before the data chunk's code is written, at byte 36, so that writeHeaderSizes can
    // later overwrite the chunk's eight bytes in place.
    dataHeaderPosition_ = std::ftell(stream_);
    fourCC("data", code);
    return ok && writeBytes(code, 4) && writeU32(0);
}

WavRecorder::Status WavRecorder::openRecording(const std::string& path, int32_t rate, int32_t bits,
                                               int32_t channels, WriteMode mode, Pace pace) {
    if (path.empty() || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate <= 0)
        return WRONG_ARGUMENT;
    // A file still open is completed properly before the next one starts.
    closeRecording();
    if (pace == Pace::RealTime) {
        // A ring from the requested size to just under twice that is reused; a smaller or much
        // larger one is replaced. This is the place to allocate, since the old writer has been
        // joined and the producer must not allocate.
        if (ring_.capacity() < ringBytes_ || ring_.capacity() >= 2 * ringBytes_) ring_.allocate(ringBytes_);
        ring_.clear();
    }
    rate_ = rate;
    bits_ = bits;
    channels_ = channels;
    // For example, 16-bit stereo at 48000 Hz has 4 bytes a frame and so 192000 bytes a second.
    bytesPerSecond_ = static_cast<uint32_t>(bits * channels / 8) * static_cast<uint32_t>(rate);
    blockAlign_ = static_cast<uint16_t>(bits * channels / 8);
    failure_ = 0;
    limitReached_ = false;
    overrun_ = false;
    outputRate_ = 0;
    replacing_ = mode == WriteMode::ReplaceAtClose;
    pace_ = pace;
    keep_ = true;
    closeStatus_ = OK;

    if (!(replacing_ ? file_.create(path) : file_.createInPlace(path))) {
        failure_ = file_.error();
        return FILE_ERROR;
    }
    stream_ = file_.stream();
    uint8_t code[4];
    fourCC("RIFF", code);
    if (!writeBytes(code, 4) || !writeU32(0)) {
        failure_ = errno ? errno : EIO;
        // The name is copied first because release() gives up file_.
        const std::string created = file_.target();
        release();
        if (!replacing_) std::remove(created.c_str());
        return FILE_ERROR;
    }
    const bool ok = writeHeader();
    // Counts what follows the first eight bytes while there is no data: 4 for "WAVE", 24 for the
    // fmt chunk and 8 for the data chunk's header.
    riffSize_ = 36;
    dataSize_ = 0;
    // Either branch publishes the Writing state last, after the fields above are set; until then
    // appendData refuses frames.
    if (pace_ == Pace::RealTime) startWriter();
    else state_.store(State::Writing, std::memory_order_release);
    return ok ? OK : FILE_ERROR;
}

bool WavRecorder::queue(const uint8_t* bytes, size_t n) {
    if (pace_ == Pace::Offline) {
        // Cleared so that an old error is not reported for this write. EIO stands in when the
        // library sets none, because a failure_ of 0 means no failure.
        errno = 0;
        if (writeBytes(bytes, n)) return true;
        failure_ = errno ? errno : EIO;
        return false;
    }
    if (ring_.push(bytes, n)) return true;
    overrun_ = true;
    return false;
}

void WavRecorder::addData(size_t n) {
    // A plain load and store is enough, as only the producer changes the sizes while recording;
    // the trim at close runs after it has finished.
    dataSize_.store(dataSize() + static_cast<uint32_t>(n), std::memory_order_relaxed);
    riffSize_.store(riffSize() + static_cast<uint32_t>(n), std::memory_order_relaxed);
}

// Producer: no allocation, and no disk work unless offline. Data past the limit is not queued; a
// failed write or a full ring stops the recording.
WavRecorder::Status WavRecorder::appendData(const uint8_t* bytes, size_t n) {
    if (state_.load(std::memory_order_relaxed) != State::Writing) return WRONG_ARGUMENT;
    if (failed()) return FILE_ERROR;
    const uint64_t room = dataLimit_ - dataSize();
    if (n > room) {
        // Cuts the remaining room to whole frames: with 10 bytes left and 4-byte frames, 8 are
        // still written.
        const size_t fits = static_cast<size_t>(room - room % blockAlign_);
        if (fits > 0 && queue(bytes, fits)) addData(fits);
        limitReached_ = true;
        return FILE_ERROR;
    }
    if (!queue(bytes, n)) return FILE_ERROR;
    addData(n);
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
    if (state_.load(std::memory_order_relaxed) != State::Writing) return WRONG_ARGUMENT;
    if (count < 0) return WRONG_ARGUMENT;
    if (bits_ == 16 && channels_ == 2) {
        // Little-endian samples are the file's bytes as they stand.
        if constexpr (std::endian::native == std::endian::little)
            return appendData(reinterpret_cast<const uint8_t*>(stereo), size_t(count) * 4);
        if (count <= 256) {
            uint8_t bytes[256 * 4];
            for (int32_t i = 0; i < 2 * count; ++i) {
                bytes[2 * i] = uint8_t(stereo[i]);
                bytes[2 * i + 1] = uint8_t(uint16_t(stereo[i]) >> 8);
            }
            return appendData(bytes, size_t(count) * 4);
        }
    }
    // Handles mono, 8-bit and, on big-endian hosts, blocks above 256 frames. It stops at the first
    // refused frame; those before it stay in the recording.
    for (int32_t n = 0; n < count; ++n)
        if (const Status s = writeFrame(stereo[2 * n], stereo[2 * n + 1]); s != OK) return s;
    return OK;
}

void WavRecorder::stopAtOutputRate(int32_t rate) {
    if (state_.load(std::memory_order_relaxed) != State::Writing) return;
    // Stored before finishWriting releases the Finishing state, so the rate is in place when the
    // close begins.
    outputRate_ = rate;
    finishWriting(true);
}

std::string WavRecorder::failureText() const {
    // After a failed write, a close that trims the file also lowers dataSize, so the time then
    // matches the file: 882000 bytes at 176400 a second give 5.0 s.
    const double seconds = bytesPerSecond_ > 0 ? double(dataSize()) / bytesPerSecond_ : 0.0;
    if (limitReached())
        return formatMessage("The recording stopped after %.1f s: a WAV file holds at most 4 GiB of sound.", seconds);
    if (failure() != 0)
        return formatMessage("The recording stopped after %.1f s: %s.", seconds, fileErrorText(failure()).c_str());
    if (overrun())
        return formatMessage("The recording stopped after %.1f s: the disk could not keep up with the sound.",
                             seconds);
    if (outputRate() != 0)
        return formatMessage("The recording stopped after %.1f s: the output now runs at %d Hz, the recording at %d Hz.",
                             seconds, outputRate(), rate_);
    return {};
}

} // namespace vantor
