#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantor::cli {

enum class RenderFormat { Wav16, Wav24, Wav32Float, Flac, OggVorbis };

// "wav16", "wav24", "wav32f", "flac", "ogg"; nothing for any other name.
std::optional<RenderFormat> renderFormatNamed(const std::string& name);
// The format a file name asks for when none is given: ".flac" FLAC, ".ogg" or ".oga" Ogg Vorbis,
// anything else 16-bit WAV.
RenderFormat renderFormatOfPath(const std::string& path);
// ".wav", ".flac" or ".ogg".
const char* renderFormatExtension(RenderFormat format);

// One file a render writes: frames in the player's scale (+-32768), replacing the target only when
// committed.
class RenderOutput {
public:
    virtual ~RenderOutput() = default;
    // False once a write failed or the file is full (`full()`: a 16-bit WAV file reached 4 GiB and
    // holds every frame before); `error()` says why.
    virtual bool write(const float* stereo, int32_t count) = 0;
    virtual bool full() const { return false; }
    // Completes the file and puts it in place (a full file too).
    virtual bool commit() = 0;
    virtual void abandon() = 0;
    virtual std::string error() const = 0;
    virtual int64_t frames() const = 0;
    const std::string& path() const { return path_; }

protected:
    std::string path_;
};

// Opens `path` for writing in `format`; null with `error` set when it cannot.
std::unique_ptr<RenderOutput> openRenderOutput(const std::string& path, RenderFormat format, int32_t rate,
                                               std::string& error);

} // namespace vantor::cli
