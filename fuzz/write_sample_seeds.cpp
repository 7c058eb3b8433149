// Writes the loader tests' small WAV, IFF and AIFF files into seed folders for the sample fuzzers.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sndfile.h>

#include <vector>

#include "support/sample_fixtures.h"

namespace {

// A short sample encoded by libsndfile, so that the fuzzer starts from well-formed FLAC and Ogg streams.
void writeEncoded(const std::filesystem::path& path, int format, int channels) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return;
    std::vector<short> frames(64 * channels);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = short((i * 977) % 20000 - 10000);
    sf_writef_short(file, frames.data(), 64);
    sf_close(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: write_sample_seeds WAV_DIR IFF_DIR SOUND_FILE_DIR\n");
        return 2;
    }
    auto write = [](const std::filesystem::path& dir, const auto& seeds) {
        std::filesystem::create_directories(dir);
        for (const auto& [name, bytes] : seeds)
            std::ofstream(dir / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write(argv[1], vantor::test::wavSeeds());
    write(argv[2], vantor::test::iffSeeds());
    write(argv[3], vantor::test::aiffSeeds());
    writeEncoded(std::filesystem::path(argv[3]) / "mono16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1);
    writeEncoded(std::filesystem::path(argv[3]) / "stereo24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2);
    writeEncoded(std::filesystem::path(argv[3]) / "stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2);
    return 0;
}
