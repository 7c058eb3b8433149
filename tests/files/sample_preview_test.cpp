/*
 * Checks how samples get into a normal instrument or the preview slot while audio is being
 * rendered, and how the preview plays, stops and gives up its memory. Loads run on the test's
 * thread while AudioThread renders chunks on another, and LayerWatcher records what the rendering
 * side saw. The later tests go through SamplePreview and loadWaveCommand with real files in a
 * TempDir, where the extension picks the decoder.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/core/long_lived_objects.h"
#include "engine/song/text_field.h"
#include "files/iff_loader.h"
#include "support/sample_fixtures.h"
#include "files/sample_preview.h"
#include "files/wav_loader.h"
#include "support/test_song.h"

namespace vantor::test {
namespace {

Bytes monoWav(size_t frames, int16_t value) {
    return wavFile(
        cat({riffChunk("fmt ", fmtBody(1, 1, 16)), riffChunk("data", samples16(std::vector<int16_t>(frames, value)))}));
}

// Counts frames, not values: 10 frames become 20 interleaved values, the same on both sides.
Bytes stereoWav(size_t frames, int16_t value) {
    return wavFile(cat(
        {riffChunk("fmt ", fmtBody(1, 2, 16)), riffChunk("data", samples16(std::vector<int16_t>(2 * frames, value)))}));
}

bool load(Song& song, int32_t instrument, const Bytes& file) {
    return loadSampleBytes(song, instrument, 0, ByteReader(file.data(), file.size()), "sample.wav", decodeWav);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Notes, for every chunk the audio thread renders, whether `waveLoading` was up and which sample
// memory layer 0 of instrument 0 held.
class LayerWatcher final : public Machine {
public:
    explicit LayerWatcher(Song& song) : Machine(song, MACHINE_DUMMY, MODE_GENERATOR, "Watcher") {}
    void Work(int32_t) override {
        seen.push_back({bool(song().waveLoading), song().instruments[0].layers[0].dataLeft.get()});
    }
    const char* GetName() const override { return "Watcher"; }
    struct Sight {
        bool waveLoading;
        // Compared but not read through, since the memory may be gone by the time the test looks
        // at the record.
        const int16_t* data;
    };
    std::vector<Sight> seen;  // written under songLock
};

// An audio thread that renders chunks, one at a time, until it is destroyed.
class AudioThread {
public:
    // The thread starts in the body, once every member is built, because its loop reads stop_ and
    // f_ at once. audioAttached goes up before it and comes down after the join, so it covers
    // every chunk rendered here.
    explicit AudioThread(SongFixture& f) : f_(f) {
        f_.song->audioAttached = true;
        thread_ = std::thread([this] {
            while (!stop_) {
                f_.player->render(MAX_CHUNK_FRAMES);
                std::this_thread::sleep_for(std::chrono::microseconds(50));  // leaves the lock free between chunks
            }
        });
    }
    // stop_ ends the loop after the current chunk, and the join must finish before the test
    // renders again, or two threads would share the player. Destroying a std::thread that is still
    // joinable ends the program.
    ~AudioThread() {
        stop_ = true;
        thread_.join();
        f_.song->audioAttached = false;
    }

private:
    SongFixture& f_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(WaveLoadingFrame, RaisesTheFlagForANormalSlotBeforeReplacingItsMemory) {
    SongFixture f;
    const int32_t slot = f.song->placeMachine(std::make_unique<LayerWatcher>(*f.song), 0, 0);
    ASSERT_TRUE(f.song->connect(slot, 0));
    ASSERT_TRUE(load(*f.song, 0, monoWav(64, 1)));
    const int16_t* before = f.song->instruments[0].layers[0].dataLeft.get();
    {
        // The block joins the thread before seen is read below, since the vector grows while
        // chunks are rendered.
        AudioThread audio(f);
        ASSERT_TRUE(load(*f.song, 0, monoWav(32, 2)));
        EXPECT_FALSE(f.song->waveLoading);
    }
    const auto& seen = f.at<LayerWatcher>(slot).seen;
    // Needs at least one chunk that ran with the flag up and the old memory still in place. A
    // loader that swapped first and raised the flag afterwards would leave no such record.
    EXPECT_TRUE(
        std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return s.waveLoading && s.data == before; }));
    EXPECT_EQ(f.song->instruments[0].layers[0].length, 32u);
}

TEST(WaveLoadingFrame, PreviewSlotRaisesNoFlag) {
    SongFixture f;
    const int32_t slot = f.song->placeMachine(std::make_unique<LayerWatcher>(*f.song), 0, 0);
    ASSERT_TRUE(f.song->connect(slot, 0));
    {
        AudioThread audio(f);
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(load(*f.song, PREVIEW_INSTRUMENT, monoWav(32, 2)));
    }
    const auto& seen = f.at<LayerWatcher>(slot).seen;
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [](const auto& s) { return s.waveLoading; }));
}

TEST(PreviewSlot, ReloadWhilePlayingEndsThePreviewAtTheNewLength) {
    SongFixture f;
    ASSERT_TRUE(load(*f.song, PREVIEW_INSTRUMENT, stereoWav(1000, 7)));
    f.song->startPreview();
    std::vector<float> left(MAX_CHUNK_FRAMES), right(MAX_CHUNK_FRAMES);
    // Three mixes of 200 frames put the position at 600, inside the 1000 loaded but past the 100
    // that replace them.
    for (int i = 0; i < 3; ++i) f.song->mixPreview(left.data(), right.data(), 200);
    ASSERT_TRUE(f.song->previewPlaying);
    ASSERT_TRUE(load(*f.song, PREVIEW_INSTRUMENT, monoWav(100, 9)));
    // Clears what the earlier mixes left, so a nonzero value below can only come from the mix
    // after the reload.
    std::fill(left.begin(), left.end(), 0.0f);
    f.song->mixPreview(left.data(), right.data(), MAX_CHUNK_FRAMES);
    EXPECT_FALSE(f.song->previewPlaying);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float x) { return x == 0.0f; }));
}

TEST(PreviewSlot, PlaysThroughTheMasterOneFramePerSampleUntilItsEnd) {
    SongFixture f;
    const Bytes stereo =
        wavFile(cat({riffChunk("fmt ", fmtBody(1, 2, 16)), riffChunk("data", samples16({1000, -2000, 3000, -4000}))}));
    ASSERT_TRUE(load(*f.song, PREVIEW_INSTRUMENT, stereo));
    f.song->startPreview();
    // Output is interleaved, so the two stereo frames fill out[0] to out[3]. Checking ratios to
    // the first value keeps the test independent of the output gain.
    const float* out = f.player->render(4);
    const float first = out[0];
    // Silence would pass the ratio checks too, as 0 equals -2 times 0.
    ASSERT_GT(first, 0.0f);
    EXPECT_FLOAT_EQ(out[1], -2.0f * first);
    EXPECT_FLOAT_EQ(out[2], 3.0f * first);
    EXPECT_FLOAT_EQ(out[3], -4.0f * first);
    EXPECT_EQ(out[4], 0.0f);  // frame 2 lies past the data
    EXPECT_FALSE(f.song->previewPlaying);
}

TEST(PreviewSlot, ReloadsUnderAPlayingAudioThreadReadOnlyLiveMemory) {
    SongFixture f;
    {
        AudioThread audio(f);
        const Bytes longMono = monoWav(3000, 5), shortStereo = stereoWav(40, -5);
        // Reloads alternate between 40 stereo frames and 3000 mono ones, so both the length and
        // the presence of a right channel change under the renderer.
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(load(*f.song, PREVIEW_INSTRUMENT, i % 2 ? longMono : shortStereo));
            f.song->startPreview();
        }
    }
    const float* out = f.player->render(MAX_CHUNK_FRAMES);
    for (int n = 0; n < 2 * MAX_CHUNK_FRAMES; ++n) ASSERT_LE(std::abs(out[n]), 5.0f);
}

TEST(PreviewSlot, SamplerVoicesPlayingItSurviveReloads) {
    SongFixture f;
    f.factory = studioMachineFactory();
    ASSERT_TRUE(f.song->createMachine(MACHINE_SAMPLER, 0, 0, nullptr));
    const int32_t sampler = f.song->selectedMachine;
    ASSERT_TRUE(f.song->connect(sampler, 0));
    const Bytes longStereo = stereoWav(5000, 300), shortMono = monoWav(30, -300);
    ASSERT_TRUE(load(*f.song, PREVIEW_INSTRUMENT, longStereo));
    {
        AudioThread audio(f);
        for (int i = 0; i < 100; ++i) {
            {
                std::lock_guard guard(f.song->songLock);  // as the pattern editor sends its previews
                PatternEntry note{uint8_t(48 + i % 24), uint8_t(PREVIEW_INSTRUMENT), 0, 0, 0};
                f.song->machine(sampler)->Tick(i % 4, note);
            }
            // The guard's block has ended by now, and must have, because rendering needs the lock
            // to advance the count. If the count reads 10, the loop waits for 12.
            const uint64_t playedFrom = f.song->chunksRendered + 2;  // the voices sound before the reload
            while (f.song->chunksRendered < playedFrom) std::this_thread::yield();
            // The first reload swaps 5000 stereo frames for 30 mono ones and the next swaps back,
            // so sounding voices find their sample shorter, longer, and with or without a right
            // channel.
            ASSERT_TRUE(load(*f.song, PREVIEW_INSTRUMENT, i % 2 ? longStereo : shortMono));
        }
    }
}

TEST(SamplePreview, PlaysEachNewlySelectedFileOnce) {
    SongFixture f;
    TempDir dir;
    const std::string wav = dir.file("kick.WAV"), iff = dir.file("snare.iff"), text = dir.file("notes.txt");
    writeFile(wav, monoWav(500, 3));
    writeFile(iff, iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(4, 0, 0)), iffChunk("BODY", {1, 2, 3, 4})})));
    // Valid WAV bytes behind a .txt name: if the contents decided, this file would play.
    writeFile(text, monoWav(500, 3));
    SamplePreview preview(*f.song);
    const WaveLayer& slot = f.song->instruments[PREVIEW_INSTRUMENT].layers[0];

    preview.select(wav);
    EXPECT_TRUE(f.song->previewPlaying);
    EXPECT_EQ(slot.length, 500u);
    EXPECT_EQ(preview.lastPreviewPath(), wav);

    preview.select(wav);  // the same file again: stopped, not replayed
    EXPECT_FALSE(f.song->previewPlaying);

    preview.select(iff);
    EXPECT_TRUE(f.song->previewPlaying);
    EXPECT_EQ(slot.length, 4u);

    preview.select(text);  // not a sample file: stops the preview, loads nothing
    EXPECT_FALSE(f.song->previewPlaying);
    EXPECT_EQ(slot.length, 4u);
    EXPECT_EQ(preview.lastPreviewPath(), iff);

    // A sample extension with no file behind it leaves the preview stopped and shows no message.
    preview.select(dir.file("gone.wav"));
    EXPECT_FALSE(f.song->previewPlaying);
    EXPECT_TRUE(f.messages.messages.empty());
    EXPECT_FALSE(f.song->waveLoading);
}

TEST(SamplePreview, RefusedFilesStayQuietInThePreview) {
    SongFixture f;
    TempDir dir;
    const std::string path = dir.file("adpcm.wav");
    // Format tag 2 with 4 bits per sample is ADPCM, which is refused here without a message.
    writeFile(path, wavFile(cat({riffChunk("fmt ", fmtBody(2, 1, 4)), riffChunk("data", {1, 2, 3, 4})})));
    SamplePreview preview(*f.song);
    preview.select(path);
    EXPECT_FALSE(f.song->previewPlaying);
    EXPECT_TRUE(f.messages.messages.empty());
}

TEST(WaveLoadCommand, ReleasesThePreviewSlotAndLoadsByExtension) {
    SongFixture f;
    TempDir dir;
    const std::string wav = dir.file("Bass.Wav"), iff = dir.file("pad.IFF"), other = dir.file("pad.aiff");
    writeFile(wav, stereoWav(10, 4));
    writeFile(iff, iffFile("8SVX", cat({iffChunk("VHDR", vhdrBody(4, 0, 0)), iffChunk("BODY", {1, 2, 3, 4})})));
    writeFile(other, stereoWav(10, 4));
    ASSERT_TRUE(load(*f.song, PREVIEW_INSTRUMENT, monoWav(100, 1)));
    f.song->startPreview();

    // Loading into instrument 3 also stops the preview and frees its slot, down to length 0 and no
    // data.
    EXPECT_TRUE(loadWaveCommand(*f.song, 3, 2, wav));
    EXPECT_FALSE(f.song->previewPlaying);
    EXPECT_EQ(f.song->instruments[PREVIEW_INSTRUMENT].layers[0].length, 0u);
    EXPECT_FALSE(f.song->instruments[PREVIEW_INSTRUMENT].layers[0].dataLeft);
    EXPECT_EQ(f.song->instruments[3].layers[2].length, 10u);
    EXPECT_EQ(textOf(f.song->instruments[3].name), wav.substr(wav.rfind('/') + 1));

    EXPECT_TRUE(loadWaveCommand(*f.song, 3, 1, iff));
    EXPECT_EQ(f.song->instruments[3].layers[1].length, 4u);
    // pad.aiff holds a valid WAV, so it is the extension that gets it refused, and layer 3 stays
    // empty.
    EXPECT_FALSE(loadWaveCommand(*f.song, 3, 3, other));
    EXPECT_EQ(f.song->instruments[3].layers[3].length, 0u);
}

TEST(SampleFileKind, ComesFromTheExtensionInLowerCase) {
    // Only what follows the last dot of the last path part counts, so d.wav.txt, a dot in a
    // directory name and a bare "wav" are all Other. The .8svx name is Other too, although
    // decodeIff reads 8SVX files.
    const std::pair<const char*, SampleFileKind> cases[] = {
        {"a.wav", SampleFileKind::Wav},          {"/x/B.WAV", SampleFileKind::Wav},
        {"c.Iff", SampleFileKind::Iff},          {"d.wav.txt", SampleFileKind::Other},
        {"dir.wav/file", SampleFileKind::Other}, {"wav", SampleFileKind::Other},
        {"e.8svx", SampleFileKind::Other},       {"", SampleFileKind::Other},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(sampleFileKind(path), kind) << path;
}

} // namespace
} // namespace vantor::test
