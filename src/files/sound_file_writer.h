#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/disk/safe_file.h"

struct sf_private_tag;

namespace vantor {

// Stereo files written through libsndfile (opened at the first such file).
enum class SoundFileFormat {
    Wav24,       // 24-bit PCM WAV (RF64 past 4 GiB)
    Wav32Float,  // 32-bit float WAV (RF64 past 4 GiB)
    Flac,        // 24-bit FLAC
    OggVorbis,
};

// One file written beside its target through SafeFile and renamed over it by `commit`, so a failed
// or abandoned write leaves the previous file as it was. Frames come in the player's scale
// (+-32768); PCM formats clip what lies beyond full scale.
class SoundFileWriter {
public:
    SoundFileWriter() = default;
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // False with `error()` set when the library, the file or the format cannot be opened.
    bool open(const std::string& path, SoundFileFormat format, int32_t rate);
    // `count` interleaved stereo frames; false (and the file abandoned at commit) when a write failed.
    bool write(const float* stereo, int32_t count);
    // Completes the file and puts it in place; false with `error()` set.
    bool commit();
    void abandon();

    const std::string& error() const { return error_; }
    int64_t frames() const { return frames_; }

private:
    SafeFile file_;
    sf_private_tag* sound_ = nullptr;
    std::vector<float> scaled_;
    std::string error_;
    int64_t frames_ = 0;
    bool failed_ = false;
};

} // namespace vantor
