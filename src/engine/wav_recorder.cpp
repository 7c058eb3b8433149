#include "engine/wav_recorder.h"

#include <cstring>
#include <unistd.h>

namespace vantor {

namespace {
constexpr size_t STREAM_BUFFER = 1 << 16;

// A four-character code from up to four characters, padded with spaces.
void fourCC(const char* text, uint8_t out[4]) {
    std::memset(out, ' ', 4);
    for (int i = 0; i < 4 && text[i]; ++i) out[i] = static_cast<uint8_t>(text[i]);
}
} // namespace

WavRecorder::~WavRecorder() {
    if (closeRecording() != OK && file_) {
        std::fclose(file_);
        delete[] buffer_;
    }
}

bool WavRecorder::writeBytes(const void* bytes, size_t n) { return std::fwrite(bytes, 1, n, file_) == n; }

bool WavRecorder::writeU32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return writeBytes(b, 4);
}

bool WavRecorder::writeU16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return writeBytes(b, 2);
}

WavRecorder::Status WavRecorder::openRecording(const std::string& path, int32_t rate, int32_t bits,
                                               int32_t channels) {
    if (path.empty() || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate <= 0)
        return WRONG_ARGUMENT;
    // A file still open is completed properly before the next one starts.
    closeRecording();
    rate_ = rate;
    bits_ = bits;
    channels_ = channels;
    bytesPerSecond_ = static_cast<uint32_t>(bits * channels / 8) * static_cast<uint32_t>(rate);
    blockAlign_ = static_cast<uint16_t>(bits * channels / 8);

    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return FILE_ERROR;
    buffer_ = new char[STREAM_BUFFER];
    std::setvbuf(file_, buffer_, _IOFBF, STREAM_BUFFER);
    uint8_t code[4];
    fourCC("RIFF", code);
    if (!writeBytes(code, 4) || !writeU32(0)) {
        std::fclose(file_);
        file_ = nullptr;
        delete[] buffer_;
        buffer_ = nullptr;
        std::remove(path.c_str());
        return FILE_ERROR;
    }
    riffSize_ = 0;
    bool ok = true;
    fourCC("WAVE", code);
    ok = ok && writeBytes(code, 4);
    fourCC("fmt", code);
    ok = ok && writeBytes(code, 4) && writeU32(16) && writeU16(1) && writeU16(static_cast<uint16_t>(channels_)) &&
         writeU32(static_cast<uint32_t>(rate_)) && writeU32(bytesPerSecond_) && writeU16(blockAlign_) &&
         writeU16(static_cast<uint16_t>(bits_));
    riffSize_ += 4 + 24;
    dataSize_ = 0;
    dataHeaderPosition_ = std::ftell(file_);
    fourCC("data", code);
    ok = ok && writeBytes(code, 4) && writeU32(0);
    riffSize_ += 8;
    mode_ = Mode::Writing;
    return ok ? OK : FILE_ERROR;
}

WavRecorder::Status WavRecorder::writeFrame(int32_t left, int32_t right) {
    if (mode_ != Mode::Writing) return WRONG_ARGUMENT;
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
    if (!writeBytes(bytes, n)) return FILE_ERROR;
    dataSize_ += static_cast<uint32_t>(n);
    riffSize_ += static_cast<uint32_t>(n);
    return OK;
}

WavRecorder::Status WavRecorder::writeFrames(const int16_t* stereo, int32_t count) {
    if (mode_ != Mode::Writing) return WRONG_ARGUMENT;
    if (bits_ != 16 || channels_ != 2 || count > 256) {
        for (int32_t n = 0; n < count; ++n)
            if (const Status s = writeFrame(stereo[2 * n], stereo[2 * n + 1]); s != OK) return s;
        return OK;
    }
    uint8_t bytes[256 * 4];
    for (int32_t i = 0; i < 2 * count; ++i) {
        bytes[2 * i] = uint8_t(stereo[i]);
        bytes[2 * i + 1] = uint8_t(uint16_t(stereo[i]) >> 8);
    }
    const size_t n = size_t(count) * 4;
    if (!writeBytes(bytes, n)) return FILE_ERROR;
    dataSize_ += static_cast<uint32_t>(n);
    riffSize_ += static_cast<uint32_t>(n);
    return OK;
}

WavRecorder::Status WavRecorder::closeRecording() {
    if (mode_ != Mode::Writing) return OK;
    uint8_t code[4];
    fourCC("data", code);
    if (std::fflush(file_) != 0 || std::fseek(file_, dataHeaderPosition_, SEEK_SET) != 0 || !writeBytes(code, 4) ||
        !writeU32(dataSize_))
        return FILE_ERROR;  // stays open in the writing state
    fourCC("RIFF", code);
    bool ok = std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0 && writeBytes(code, 4) &&
              writeU32(riffSize_);
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    delete[] buffer_;
    buffer_ = nullptr;
    mode_ = Mode::Closed;
    return ok ? OK : FILE_ERROR;
}

} // namespace vantor
