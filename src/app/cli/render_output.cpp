/*
 * Gives a render one interface over two writers: the studio's WAV recorder for 16-bit files, and
 * SoundFileWriter for the other formats. A caller picks a format by name or from the path, opens
 * the output, writes interleaved stereo frames, and ends with commit or abandon. openRenderOutput
 * chooses the class, and hands it out only once its file is open.
 */
#include "app/cli/render_output.h"

#include <algorithm>
#include <filesystem>

#include "engine/song/limits.h"
#include "engine/player/recorded_samples.h"
#include "engine/disk/safe_file.h"
#include "engine/disk/wav_recorder.h"
#include "files/sound_file_writer.h"

namespace vantor::cli {

namespace {

// Only the text is lowered, and only A to Z, so the ending must be given in lower case:
// "Song.FLAC" matches ".flac".
bool endsWith(const std::string& text, const char* ending) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::string e = ending;
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // ending.
    return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
}

// 16-bit WAV through the studio's own recorder, converted as a disk recording converts.
class Wav16Output final : public RenderOutput {
public:
    bool open(const std::string& path, int32_t rate, std::string& error) {
        path_ = path;
        if (recorder_.openRecording(path, rate, 16, 2, WavRecorder::WriteMode::ReplaceAtClose,
                                    WavRecorder::Pace::Offline) != WavRecorder::OK) {
            error = fileErrorText(recorder_.failure());
            recorder_.abandonRecording();
            return false;
        }
        return true;
    }
    bool write(const float* stereo, int32_t count) override {
        int16_t samples[2 * MAX_CHUNK_FRAMES];
        for (int32_t done = 0; done < count;) {
            // The sample buffer holds MAX_CHUNK_FRAMES frames, so a longer write goes in pieces:
            // two and a half times that many frames take three passes. Counts are in frames;
            // offsets and sample counts are twice that for stereo.
            const int32_t n = std::min(count - done, MAX_CHUNK_FRAMES);
            recordedSamples(stereo + 2 * done, samples, 2 * n);
            if (recorder_.writeFrames(samples, n) != WavRecorder::OK) return false;
            done += n;
        }
        return true;
    }
    bool full() const override { return recorder_.limitReached(); }
    bool commit() override {
        // Reaching the size limit makes write return false, yet the frames before it are worth
        // keeping, so a full file is completed while one stopped by another failure is abandoned.
        const bool keep = !recorder_.failed() || recorder_.limitReached();
        if (!keep) {
            recorder_.abandonRecording();
            return false;
        }
        if (recorder_.closeRecording() != WavRecorder::OK) return false;
        // The file must hold its header and every frame counted.
        std::error_code e;
        // The header takes 44 bytes: 44100 frames make 176400 bytes of data and a file of 176444.
        // The sum is made in 64 bits, as data close to 4 GiB plus the header would wrap in 32. The
        // error code is read after file_size has set it.
        return std::filesystem::file_size(path_, e) == 44 + uint64_t(recorder_.dataSize()) && !e;
    }
    void abandon() override { recorder_.abandonRecording(); }
    std::string error() const override {
        // A full file has its own text, since the limit is the format's and not an error reported
        // by the system.
        if (recorder_.limitReached()) return recorder_.failureText();
        return fileErrorText(recorder_.failure());
    }
    // Two channels of two bytes make 4 bytes a frame.
    int64_t frames() const override { return recorder_.dataSize() / 4; }

private:
    WavRecorder recorder_;
};

// Passes the calls on to the writer, which keeps the error text and the frame count. It does not
// override full, so a write that returns false here is a failure and not a full file.
class SoundFileOutput final : public RenderOutput {
public:
    bool open(const std::string& path, SoundFileFormat format, int32_t rate, std::string& error) {
        path_ = path;
        if (writer_.open(path, format, rate)) return true;
        error = writer_.error();
        return false;
    }
    bool write(const float* stereo, int32_t count) override { return writer_.write(stereo, count); }
    bool commit() override { return writer_.commit(); }
    void abandon() override { writer_.abandon(); }
    std::string error() const override { return writer_.error(); }
    int64_t frames() const override { return writer_.frames(); }

private:
    SoundFileWriter writer_;
};

} // namespace

// The match is exact and case matters, unlike for file extensions.
std::optional<RenderFormat> renderFormatNamed(const std::string& name) {
    if (name == "wav16") return RenderFormat::Wav16;
    if (name == "wav24") return RenderFormat::Wav24;
    if (name == "wav32f") return RenderFormat::Wav32Float;
    if (name == "flac") return RenderFormat::Flac;
    if (name == "ogg") return RenderFormat::OggVorbis;
    return std::nullopt;
}

// No extension asks for 24-bit or float WAV; those have to be chosen by name.
RenderFormat renderFormatOfPath(const std::string& path) {
    if (endsWith(path, ".flac")) return RenderFormat::Flac;
    if (endsWith(path, ".ogg") || endsWith(path, ".oga")) return RenderFormat::OggVorbis;
    return RenderFormat::Wav16;
}

// The three WAV formats share the default case.
const char* renderFormatExtension(RenderFormat format) {
    switch (format) {
    case RenderFormat::Flac: return ".flac";
    case RenderFormat::OggVorbis: return ".ogg";
    default: return ".wav";
    }
}

std::unique_ptr<RenderOutput> openRenderOutput(const std::string& path, RenderFormat format, int32_t rate,
                                               std::string& error) {
    if (format == RenderFormat::Wav16) {
        auto output = std::make_unique<Wav16Output>();
        // On failure the output is destroyed on return, and the caller is left with null and the
        // error text.
        return output->open(path, rate, error) ? std::move(output) : nullptr;
    }
    // Wav16 has been dealt with above, so what falls through to the end is Ogg Vorbis. A format
    // added to RenderFormat needs its own case here, or it would be written as Ogg Vorbis.
    const SoundFileFormat soundFormat = format == RenderFormat::Wav24        ? SoundFileFormat::Wav24
                                        : format == RenderFormat::Wav32Float ? SoundFileFormat::Wav32Float
                                        : format == RenderFormat::Flac       ? SoundFileFormat::Flac
                                                                             : SoundFileFormat::OggVorbis;
    auto output = std::make_unique<SoundFileOutput>();
    return output->open(path, soundFormat, rate, error) ? std::move(output) : nullptr;
}

} // namespace vantor::cli
