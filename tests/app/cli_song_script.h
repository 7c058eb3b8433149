#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "app/cli_run.h"
#include "support/sample_fixtures.h"
#include "support/test_song.h"

namespace vantor {

inline std::string shellArg(const std::string& s) { return "'" + s + "'"; }

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs a vantor-cli command on the song that must succeed.
inline CliRun cliOk(const test::TempDir& dir, const std::string& arguments, const std::string& vst = {}) {
    CliRun run = cli(dir, arguments, vst);
    EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
    return run;
}

// A mono 16-bit WAV of `frames` frames at `value`, looping over its whole length when `looped`.
inline void writeLevelWav(const std::string& path, int16_t value, uint32_t frames, bool looped) {
    const std::vector<int16_t> samples(frames, value);
    test::Bytes chunks = test::cat({test::riffChunk("fmt ", test::fmtBody(1, 1, 16)),
                                    test::riffChunk("data", test::samples16(samples))});
    if (looped) chunks = test::cat({chunks, test::riffChunk("smpl", test::smplBody({{0, frames - 1}}))});
    const test::Bytes file = test::wavFile(chunks);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// A sound file as libsndfile reads it back: frames as floats of full scale 1.
struct SoundRead {
    int rate = 0;
    int channels = 0;
    int64_t frames = -1;
    std::vector<float> samples;
};

inline SoundRead readSound(const std::string& path) {
    SoundRead r;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return r;
    r.rate = info.samplerate;
    r.channels = info.channels;
    r.frames = info.frames;
    r.samples.resize(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(f, r.samples.data(), info.frames);
    sf_close(f);
    return r;
}

} // namespace vantor
