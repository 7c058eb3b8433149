#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <tuple>

#include "engine/dsp/fast_floor.h"
#include "engine/song/master.h"
#include "support/test_song.h"

namespace vantor {
namespace {

using test::SongFixture;
using test::TestGenerator;

// Records each chunk's length and how many lines had executed when it rendered.
class ChunkLog final : public ChunkHook {
public:
    // Keeps a reference, so the generator must outlive the log.
    explicit ChunkLog(const TestGenerator& g) : generator(g) {}
    // Pairing the length with the generator's line count shows on which side of a line each chunk
    // fell. It only observes and returns false.
    bool injectChunk(int32_t count) override {
        chunks.emplace_back(count, generator.lineTicks);
        return false;
    }
    const TestGenerator& generator;
    std::vector<std::pair<int32_t, int>> chunks;
};

// Splits a long stretch into requests of at most MAX_REQUEST_FRAMES, so callers can ask for whole
// ticks or songs.
void render(Player& player, int32_t frames) {
    while (frames > 0) {
        int32_t n = std::min(frames, MAX_REQUEST_FRAMES);
        Player::work(&player, n);
        frames -= n;
    }
}

TEST(Player, ChunksEndExactlyWhereALineIsDue) {
    SongFixture f;
    const int32_t g = f.addGenerator();
    ChunkLog log(f.at<TestGenerator>(g));
    f.player->setChunkHook(&log);
    f.player->start(0);
    render(*f.player, 8064);
    // Stops here if the log is too short, since entries up to index 21 are read below.
    ASSERT_GE(log.chunks.size(), 22u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(log.chunks[i], std::make_pair(256, 0)) << i;
    // Twenty chunks of 256 make 5120 frames, and 5292 - 5120 = 172 are left before the line is
    // due.
    EXPECT_EQ(log.chunks[20], std::make_pair(172, 0)) << "cut so that it ends at frame 5292";
    EXPECT_EQ(log.chunks[21], std::make_pair(256, 1)) << "line 0 executes at the next pass";
    int32_t total = 0;
    for (auto [count, lines] : log.chunks) total += count;
    EXPECT_EQ(total, 8064);
    EXPECT_EQ(f.player->line, 1);
    // The log is destroyed before the fixture, so the player must let go of it first.
    f.player->setChunkHook(nullptr);
}

TEST(Player, StoppedRequestsRenderOneChunkUpTo256Frames) {
    SongFixture f;
    const int32_t g = f.addGenerator();
    ChunkLog log(f.at<TestGenerator>(g));
    f.player->setChunkHook(&log);
    int32_t frames = 100;
    Player::work(f.player.get(), frames);
    EXPECT_EQ(frames, 100);
    ASSERT_EQ(log.chunks.size(), 1u);
    EXPECT_EQ(log.chunks[0].first, 100);
    EXPECT_EQ(f.at<TestGenerator>(g).lineTicks, 0);
    f.player->setChunkHook(nullptr);
}

TEST(Player, TheFirstLineExecutesAfterOneTick) {
    SongFixture f;
    const int32_t g = f.addGenerator();
    f.song->generatorBus[0] = static_cast<uint8_t>(g);
    // The fields are note, instrument, machine, command and parameter. Machine 0 leads to
    // generatorBus[0], and track 3 comes back as the first half of the logged tick.
    f.song->cell(0, 0, 3) = PatternEntry{48, 1, 0, 0, 0};
    f.player->start(0);
    // One frame short of the tick. The next frame completes it, and the one after that starts the
    // pass in which the line executes.
    render(*f.player, 5291);
    EXPECT_TRUE(f.at<TestGenerator>(g).ticks.empty());
    render(*f.player, 1);
    EXPECT_TRUE(f.at<TestGenerator>(g).ticks.empty()) << "due now, executes at the next pass";
    render(*f.player, 1);
    ASSERT_EQ(f.at<TestGenerator>(g).ticks.size(), 1u);
    EXPECT_EQ(f.at<TestGenerator>(g).ticks[0].first, 3);
    EXPECT_EQ(f.at<TestGenerator>(g).ticks[0].second.note, 48);
}

TEST(Player, APatternClearedAfterItWasWrittenPlaysEmpty) {
    SongFixture f;
    const int32_t g = f.addGenerator();
    f.song->generatorBus[0] = static_cast<uint8_t>(g);
    for (int32_t l = 0; l < 4; ++l) f.song->cell(0, l, 3) = PatternEntry{48, 1, 0, CMD_SET_BPM, 200};
    f.song->clearPatterns();
    f.player->start(0);
    render(*f.player, 4 * f.song->samplesPerTick + 1);
    EXPECT_EQ(f.player->line, 4);
    EXPECT_TRUE(f.at<TestGenerator>(g).ticks.empty());
    EXPECT_EQ(f.song->bpm, 125);
}

// Runs line 0 of pattern 0 with the given cells and returns the fixture's state afterwards.
struct LineRun {
    SongFixture f;
    int32_t generator;
    explicit LineRun(std::initializer_list<std::pair<int32_t, PatternEntry>> cells,
                     std::initializer_list<int32_t> mutedTracks = {}) {
        generator = f.addGenerator();
        f.song->generatorBus[2] = static_cast<uint8_t>(generator);
        for (auto [track, entry] : cells) f.song->cell(0, 0, track) = entry;
        for (int32_t t : mutedTracks) f.song->trackMuted[t] = 1;
        f.player->start(0);
        render(*f.player, f.song->samplesPerTick + 1);
    }
    TestGenerator& gen() { return f.at<TestGenerator>(generator); }
};

TEST(Player, TempoCommandsChangeWhatPlaysNotThePatternOrTheSetTempo) {
    LineRun bpm({{0, PatternEntry{NOTE_EMPTY, 255, 255, CMD_SET_BPM, 0}}});
    Song& song = *bpm.f.song;
    EXPECT_EQ(song.cell(0, 0, 0).parameter, 0) << "0 plays as 1 without being written";
    EXPECT_EQ(song.playingBpm, 1);
    // A tempo of 1 gives 2646000 / 4 = 661500 frames for a line. One of them has already been
    // rendered by LineRun, hence the minus one below.
    EXPECT_EQ(song.playingSamplesPerTick, 44100 * 60 / 4);
    EXPECT_EQ(bpm.f.player->samplesToNextLine, 44100 * 60 / 4 - 1) << "the new tempo sets this line's length";
    EXPECT_EQ(std::tie(song.bpm, song.ticksPerBeat, song.samplesPerTick), std::make_tuple(125, 4, 5292));
    LineRun tpb({{0, PatternEntry{NOTE_EMPTY, 255, 255, CMD_SET_TPB, 0}}});
    EXPECT_EQ(tpb.f.song->cell(0, 0, 0).parameter, 0);
    EXPECT_EQ(tpb.f.song->playingTicksPerBeat, 1);
    EXPECT_EQ(tpb.f.song->ticksPerBeat, 4);
    LineRun set({{0, PatternEntry{NOTE_EMPTY, 255, 255, CMD_SET_BPM, 150}}});
    // 150 * 4 = 600 ticks a minute, so a line lasts 2646000 / 600 = 4410 frames.
    EXPECT_EQ(set.f.song->playingSamplesPerTick, 44100 * 60 / 600);
    // Playing again starts at the set tempo.
    set.f.player->start(0);
    EXPECT_EQ(set.f.song->playingSamplesPerTick, 5292);
    EXPECT_EQ(set.f.player->samplesToNextLine, 5292);
}

TEST(Player, WireVolumeAndPanCommands) {
    // With NO_MACHINE the wire volume command acts on the Master's dryLevel instead of a wire.
    LineRun master({{0, PatternEntry{NOTE_EMPTY, 255, NO_MACHINE, CMD_WIRE_VOLUME, 128}}});
    EXPECT_EQ(master.f.song->machines[0]->dryLevel, 128);

    LineRun pan({{1, PatternEntry{NOTE_EMPTY, 255, 2, CMD_SET_PAN, 255}}});
    // The pan parameter arrives halved: 255 / 2 rounds down to 127.
    EXPECT_EQ(pan.gen().pan, 127);
    EXPECT_EQ(pan.gen().ticks.size(), 1u) << "the cell still reaches the machine";

    SongFixture f;
    const int32_t g = f.addGenerator(), fx = f.addEffect();
    ASSERT_TRUE(f.song->connect(g, fx));
    f.song->effectBus[5] = static_cast<uint8_t>(fx);
    f.song->generatorBus[0] = static_cast<uint8_t>(g);
    f.song->cell(0, 0, 0) = PatternEntry{NOTE_EMPTY, 0, 0, CMD_WIRE_VOLUME, 64};    // generator bus 0, slot 0
    // Effect buses follow the generator numbers: 69 is 64 + 5.
    f.song->cell(0, 0, 1) = PatternEntry{NOTE_EMPTY, 0, 69, CMD_SET_PAN, 0};        // effect bus 5
    f.song->cell(0, 0, 2) = PatternEntry{NOTE_EMPTY, 0, 200, CMD_SET_PAN, 0};       // no bus: nothing
    f.player->start(0);
    render(*f.player, 5293);
    // Parameter 64 is 64 / 256 = 0.25. The wire is addressed from its source, but the gain is
    // stored in the effect's input slot 11.
    EXPECT_EQ(f.song->machines[fx]->inputVolume[11], 0.25f);
    EXPECT_EQ(f.song->machines[fx]->pan, 0);
}

TEST(Player, MutedTracksSendNothingButStillRunCommands) {
    // Both cells address the generator, yet only track 5 is logged. The tempo of 100 comes from
    // the muted track 4.
    LineRun run({{4, PatternEntry{48, 0, 2, CMD_SET_BPM, 100}}, {5, PatternEntry{50, 0, 2, 0, 0}}}, {4});
    ASSERT_EQ(run.gen().ticks.size(), 1u);
    EXPECT_EQ(run.gen().ticks[0].first, 5);
    EXPECT_EQ(run.f.song->playingBpm, 100);
}

TEST(Player, NotesForAMutedMachineAreDropped) {
    SongFixture f;
    const int32_t g = f.addGenerator();
    f.song->generatorBus[0] = static_cast<uint8_t>(g);
    f.song->machines[g]->mute = true;
    f.song->cell(0, 0, 0) = PatternEntry{48, 0, 0, 0, 0};
    f.player->start(0);
    render(*f.player, 5293);
    f.song->machines[g]->mute = false;
    render(*f.player, 5292);
    EXPECT_TRUE(f.at<TestGenerator>(g).ticks.empty());
}

TEST(Player, TweakEffectRowsReachTheEffectBus) {
    SongFixture f;
    const int32_t fx = f.addEffect();
    f.song->effectBus[1] = static_cast<uint8_t>(fx);
    // The note value picks the bus table: machine 1 here means effectBus[1], not generatorBus[1].
    // The instrument field, 3, is passed on unchanged.
    f.song->cell(0, 0, 0) = PatternEntry{NOTE_TWEAK_EFFECT, 3, 1, 0x04, 0x00};
    f.player->start(0);
    render(*f.player, 5293);
    ASSERT_EQ(f.at<test::TestEffect>(fx).ticks.size(), 1u);
    EXPECT_EQ(f.at<test::TestEffect>(fx).ticks[0].second.instrument, 3);
}

// The sequence positions a play-block run visits, one line per pattern.
std::vector<int32_t> visitedPositions(std::initializer_list<int32_t> selected, int32_t steps) {
    SongFixture f;
    Song& s = *f.song;
    s.playLength = 3;
    for (int p = 0; p < 3; ++p) {
        s.playOrder[p] = static_cast<uint8_t>(p);
        // With one line each, a single executed line is enough to move to the next position.
        s.patternLines[p] = 1;
    }
    // Cleared first, so that the caller's list alone decides what is selected.
    s.playOrderSelected[0] = 0;
    for (int32_t p : selected) s.playOrderSelected[p] = 1;
    f.player->start(0);
    // Must follow start, because start stops the player first and stopping clears playBlock.
    f.player->playBlock = true;
    std::vector<int32_t> visited{f.player->position};
    for (int i = 0; i < steps; ++i) {
        // The first call makes the line due, the second runs it and moves the position. Each round
        // thus gains one frame on the song, which is harmless over a few steps.
        render(*f.player, s.samplesPerTick);
        render(*f.player, 1);
        visited.push_back(f.player->position);
    }
    return visited;
}

TEST(Player, PlayBlockPlaysOnlySelectedPositions) {
    EXPECT_EQ(visitedPositions({0, 2}, 3), (std::vector<int32_t>{0, 2, 0, 2}));
    // Playback starts at position 0 even though it is not selected, and the selection takes effect
    // at the first advance.
    EXPECT_EQ(visitedPositions({1}, 3), (std::vector<int32_t>{0, 1, 1, 1}));
    EXPECT_EQ(visitedPositions({}, 3), (std::vector<int32_t>{0, 0, 0, 0})) << "nothing selected plays position 0";
}

TEST(Player, ALineLimitEndsTheSequenceWhereTheNextLineWouldStartAndTheMachinesSoundOn) {
    SongFixture f;
    const int32_t g = f.addGenerator();
    ASSERT_TRUE(f.song->connect(g, 0));
    f.song->generatorBus[0] = static_cast<uint8_t>(g);
    for (int32_t l = 0; l < 64; ++l) f.song->cell(0, l, 0) = PatternEntry{48, 1, 0, 0, 0};
    f.player->start(0);
    // Set after start, since start removes any limit.
    f.player->setLineLimit(3);
    // Ten ticks go well past the end of the range, so a fourth line would have had time to play.
    render(*f.player, 10 * 5292);
    EXPECT_EQ(f.at<TestGenerator>(g).ticks.size(), 3u) << "the fourth line is not played";
    EXPECT_TRUE(f.player->rangeEnded);
    EXPECT_FALSE(f.player->playing);
    EXPECT_EQ(f.player->rangeEndFrame(), 4 * 5292) << "one tick of silence, then three lines";
    int32_t frames = 10;
    EXPECT_NE(Player::work(f.player.get(), frames)[0], 0.0f) << "the machines still work";
    f.player->start(0);
    EXPECT_FALSE(f.player->rangeEnded) << "start removes the limit";
    render(*f.player, 10 * 5292);
    EXPECT_TRUE(f.player->playing);
}

TEST(Player, StopReachesEveryMachineAndKeepsRendering) {
    SongFixture f;
    const int32_t g = f.addGenerator();
    ASSERT_TRUE(f.song->connect(g, 0));
    f.player->start(0);
    f.player->playBlock = true;
    f.player->stop();
    EXPECT_FALSE(f.player->playing);
    EXPECT_FALSE(f.player->playBlock);
    // One stop comes from start and one from the explicit call.
    EXPECT_EQ(f.at<TestGenerator>(g).stops, 2) << "start stops first";
    int32_t frames = 10;
    EXPECT_NE(Player::work(f.player.get(), frames)[0], 0.0f);
}

TEST(Player, RecordingHoldsTheWholeSongAndStopsAtTheWrapAround) {
    SongFixture f;
    test::TempDir dir;
    const std::string path = dir.file("take.wav");
    ASSERT_TRUE(f.player->startRecording(path));
    f.player->start(0);
    int32_t rendered = 0;
    // The song needs 65 * 5292 = 343980 frames, under the 441000 allowed here. The bound ends the
    // loop if the recording never stops.
    while (f.player->recording && rendered < 10 * 44100) {
        int32_t n = 2048;
        Player::work(f.player.get(), n);
        rendered += n;
    }
    EXPECT_FALSE(f.player->recording);
    EXPECT_TRUE(f.player->playing) << "playback goes on from position 0";
    EXPECT_EQ(f.player->position, 0);
    f.player->stopRecording();  // the writer closes the file
    // A 44-byte header, then one silent tick and 64 lines at 4 bytes per frame (two 16-bit
    // channels). The wrap-around falls inside a 2048-frame request, so the recording has to end
    // partway through it.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 65u * 5292u * 4u);
}

TEST(Player, ARecordingThatStopsEarlyIsClosedAndFlagged) {
    SongFixture f;
    test::TempDir dir;
    const std::string path = dir.file("take.wav");
    // Room for 1000 frames. The single request of 2048 crosses the limit, and the file must keep
    // exactly the frames that fit.
    f.player->recorder.setDataLimit(1000 * 4);
    ASSERT_TRUE(f.player->startRecording(path));
    f.player->start(0);
    int32_t n = 2048;
    Player::work(f.player.get(), n);
    EXPECT_FALSE(f.player->recording);
    EXPECT_TRUE(f.player->recordingFailed);
    // The render call only ends the recording; the file is closed by the writer, so its size is
    // checked after this wait.
    EXPECT_EQ(f.player->recorder.waitUntilClosed(), WavRecorder::OK) << "closed by the writer";
    EXPECT_FALSE(f.player->recorder.isWriting());
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 1000u * 4u);
    EXPECT_NE(f.player->recorder.failureText().find("at most 4 GiB"), std::string::npos);
    // A new recording clears the failure flag of the last one.
    ASSERT_TRUE(f.player->startRecording(dir.file("next.wav")));
    EXPECT_FALSE(f.player->recordingFailed);
    f.player->stopRecording();
}

// The output starting at another rate retimes the song; a recording made at the old rate ends there
// with the frames it had (a WAV file has one rate), and the same rate changes nothing.
TEST(Player, AnOutputStartingAtAnotherRateRetimesTheSongAndEndsARecordingAtTheOldOne) {
    SongFixture f(44100);
    test::TempDir dir;
    const std::string path = dir.file("take.wav");
    ASSERT_TRUE(f.player->startRecording(path));
    f.player->start(0);
    int32_t n = 1000;
    Player::work(f.player.get(), n);
    f.player->outputStarting(44100);
    EXPECT_TRUE(f.player->recording);
    EXPECT_EQ(f.song->samplesPerTick, 5292);

    f.player->outputStarting(48000);
    // 48000 * 60 / 500 = 5760: the tempo stays and the line length follows the rate.
    EXPECT_EQ(f.song->samplesPerTick, 5760);
    EXPECT_FALSE(f.player->recording);
    EXPECT_TRUE(f.player->recordingFailed);
    // The recording has already ended, but the file size is only reliable once the file is closed.
    f.player->stopRecording();
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 1000u * 4u);
    // 1000 frames at 44100 Hz are about 0.02 s, shown as 0.0.
    EXPECT_EQ(f.player->recorder.failureText(),
              "The recording stopped after 0.0 s: the output now runs at 48000 Hz, the recording at 44100 Hz.");
}

TEST(Player, RecordsOnlyWhilePlayingWithClippedRoundedSamples) {
    SongFixture f;
    const int32_t g = f.addGenerator(40000.0f);
    ASSERT_TRUE(f.song->connect(g, 0));
    test::TempDir dir;
    ASSERT_TRUE(f.player->startRecording(dir.file("a.wav")));
    // Refused while the first recording is open, which goes on undisturbed.
    EXPECT_FALSE(f.player->startRecording(dir.file("b.wav")));
    int32_t n = 100;
    Player::work(f.player.get(), n);
    EXPECT_EQ(f.player->recorder.dataSize(), 0u);
    f.player->start(0);
    Player::work(f.player.get(), n);
    // Divided by the Master's gain, so that about 2.5 arrives at the recorder.
    f.at<TestGenerator>(g).level = 2.5f / (256 * 0.0039062f);
    Player::work(f.player.get(), n);
    f.player->stopRecording();
    const auto bytes = test::readFile(dir.file("a.wav"));
    // Three requests of 100 frames were rendered, but the one made while stopped is not in the
    // file.
    ASSERT_EQ(bytes.size(), 44u + 200u * 4u);
    EXPECT_EQ(bytes[44] | bytes[45] << 8, 32767);
    // The 100 loud frames fill 400 bytes after the header, so the quiet ones begin at byte 444,
    // low byte first.
    const int16_t quiet = static_cast<int16_t>(bytes[44 + 400] | bytes[45 + 400] << 8);
    EXPECT_EQ(quiet, 2) << "nearest integer to x - 0.5, ties to even";
}

// The recorder converts four values at a time; every value must match the one-by-one rule.
TEST(Player, RecordedSamplesFollowTheRuleForEveryValue) {
    // Covers both sides of each clipping limit, ties around zero, a huge value and NaN.
    const float levels[] = {-40000.0f, -32768.6f, -32768.0f, -2.5f, -1.5f, -0.5f, 0.0f, 0.5f, 1.5f, 2.5f,
                            3.25f,     32766.5f,  32767.0f,  32767.5f, 1e30f, std::nanf("")};
    for (float level : levels) {
        SongFixture f;
        const int32_t g = f.addGenerator(level / (256 * 0.0039062f));
        ASSERT_TRUE(f.song->connect(g, 0));
        test::TempDir dir;
        f.player->start(0);
        ASSERT_TRUE(f.player->startRecording(dir.file("a.wav")));
        // Seven stereo frames are 14 values, three groups of four and two left over, so the
        // remainder is tested along with the groups.
        int32_t n = 7;
        // Read back from the output, because dividing by the gain and multiplying again need not
        // restore the level exactly.
        const float x = Player::work(f.player.get(), n)[0];
        f.player->stopRecording();
        // Clipping comes before rounding. NaN fails both comparisons and so takes the fastFloor
        // branch, while 32767.0 is not above the limit and becomes 32766, as 32766.5 goes to the
        // even number.
        const int16_t expected = x > 32767.0f ? 32767 : x < -32768.0f ? -32768 : int16_t(fastFloor(x));
        const auto bytes = test::readFile(dir.file("a.wav"));
        ASSERT_EQ(bytes.size(), 44u + 7u * 4u);
        for (size_t i = 44; i < bytes.size(); i += 2)
            ASSERT_EQ(int16_t(bytes[i] | bytes[i + 1] << 8), expected) << level << " at byte " << i;
    }
}

} // namespace
} // namespace vantor
