#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "app/cli/cli_command.h"
#include "app/cli/missing_plugins.h"
#include "app/cli/output_file.h"
#include "app/cli/stderr_messages.h"
#include "app/core/studio.h"
#include "engine/messages.h"
#include "engine/player.h"
#include "engine/safe_file.h"
#include "engine/song.h"
#include "files/song_file.h"

namespace vantor::cli {

namespace {

// What the block back end asks of the player at its default settings; chunk boundaries follow the
// driver's requests, so this is what makes a render sound like the default output.
constexpr int32_t DEFAULT_BLOCK = 2048;

// Pattern lines of one pass through the sequence, and how many of them the player has started.
int64_t sequenceLines(const Song& song, int32_t upTo) {
    int64_t lines = 0;
    for (int32_t p = 0; p < upTo; ++p) lines += std::clamp(song.patternLines[song.playOrder[p]], 1, MAX_LINES);
    return lines;
}

volatile std::sig_atomic_t gInterrupted = 0;
void onInterrupt(int) { gInterrupted = 1; }

// A bar on a terminal that only moves forward and ends at 100 % once.
class ProgressBar {
public:
    explicit ProgressBar(bool shown) : shown_(shown) {}
    void update(int64_t done, int64_t total) {
        if (!shown_ || total <= 0) return;
        const int percent = static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100));
        if (percent <= percent_) return;
        percent_ = percent;
        char bar[41];
        for (int i = 0; i < 40; ++i) bar[i] = i < percent * 40 / 100 ? '#' : '.';
        bar[40] = '\0';
        std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
        std::fflush(stderr);
    }
    void finish() {
        if (shown_ && percent_ >= 0) std::fprintf(stderr, "\n");
    }

private:
    bool shown_;
    int percent_ = -1;
};

int runRender(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(RENDER_COMMAND, args, {"--rate", "--block"}, 2, a, {"--force", "--verbose", ALLOW_MISSING}))
        return EXIT_USAGE;
    int64_t rate = 44100;
    int64_t block = DEFAULT_BLOCK;
    const auto knownRate = [](int64_t r) { return r == 22050 || r == 44100 || r == 48000 || r == 96000; };
    if (a.options.count("--rate") && (!parseNumber(a.options["--rate"], rate) || !knownRate(rate))) {
        reportError("--rate must be 22050, 44100, 48000 or 96000");
        return EXIT_USAGE;
    }
    if (a.options.count("--block") &&
        (!parseNumber(a.options["--block"], block) || block < 1 || block > MAX_REQUEST_FRAMES)) {
        reportError("--block must be 1.." + std::to_string(MAX_REQUEST_FRAMES) + " frames");
        return EXIT_USAGE;
    }
    const std::string& songPath = a.positional[0];
    const std::string& wavPath = a.positional[1];
    if (sameFile(songPath, wavPath)) {
        reportError(wavPath + " is the song being rendered: choose another output file");
        return EXIT_FAILED;
    }
    if (!mayCreate(wavPath, a.has("--force"))) return EXIT_FAILED;

    StderrMessages messages(a.has("--verbose"));
    Studio studio(messages);
    studio.readSettings();  // a song naming a plug-in builds the catalogue first
    studio.settings().samplesPerSec = static_cast<int32_t>(rate);
    Song& song = studio.song();
    Player& player = studio.player();
    if (!openSong(song, player, songPath)) return EXIT_FAILED;
    if (!acceptMissingPlugins(song, a.has(ALLOW_MISSING))) return EXIT_MISSING_PLUGIN;

    // As the studio's disk recording: from position 0, recording until the wrap-around; the file
    // replaces an existing one only once it is complete.
    song.editPosition = 0;
    player.start(0);
    if (!player.startRecording(wavPath, WavRecorder::WriteMode::ReplaceAtClose, WavRecorder::Pace::Offline)) {
        reportError("cannot create " + wavPath + ": " + fileErrorText(player.recorder.failure()));
        return EXIT_FAILED;
    }
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    const int32_t playLength = std::clamp<int32_t>(song.playLength, 1, MAX_SEQUENCE);
    const int64_t totalLines = sequenceLines(song, playLength);
    ProgressBar progress(isatty(STDERR_FILENO) != 0);
    const auto started = std::chrono::steady_clock::now();
    while (player.recording && !gInterrupted) {
        player.render(static_cast<int32_t>(block));
        if (player.recording) progress.update(sequenceLines(song, player.position) + player.line, totalLines);
    }
    const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (gInterrupted) {
        player.abandonRecording();
        progress.finish();
        reportError("interrupted: " + wavPath + " was left as it was");
        return EXIT_INTERRUPTED;
    }
    if (!player.recordingFailed) progress.update(totalLines, totalLines);
    progress.finish();
    player.stopRecording();  // the wrap-around stopped it; this waits for the file to close
    player.stop();

    const WavRecorder& recorder = player.recorder;
    if (player.recordingFailed && !recorder.limitReached()) {
        reportError("writing " + wavPath + " failed: " + fileErrorText(recorder.failure()) + "; it was left as it was");
        return EXIT_FAILED;
    }
    std::error_code error;
    const uint64_t expectedSize = 44 + uint64_t(recorder.dataSize());
    if (recorder.isWriting() || std::filesystem::file_size(wavPath, error) != expectedSize || error) {
        reportError("writing " + wavPath + " failed");
        return EXIT_FAILED;
    }
    const double seconds = double(recorder.dataSize()) / 4.0 / double(rate);
    if (player.recordingFailed) {
        // The largest WAV file: what it holds is valid, but not the whole song.
        reportError(recorder.failureText() + " " + wavPath + " holds the first " + formatMessage("%.1f", seconds) +
                    " s of the song.");
        return EXIT_FAILED;
    }
    std::printf("Rendered %.2f s of audio in %.2f s (%.1fx real time) to %s\n", seconds, taken,
                taken > 0.0 ? seconds / taken : 0.0, wavPath.c_str());
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand RENDER_COMMAND{
    "render", "SONG.vnt OUT.wav [--rate 22050|44100|48000|96000] [--block FRAMES] [--force] [--allow-missing]\n"
    "        [--verbose]",
    "Render the song once through, as the studio records it to disk, into a 16-bit stereo WAV file.",
    "Starts at position 0 with recording on and stops at the song's wrap-around. --rate sets the\n"
    "output rate (default 44100); --block the frames asked of the player at a time (default 2048,\n"
    "what the default output asks). A progress bar shows on standard error when it is a terminal.\n"
    "The file is written beside OUT.wav and takes its place only when complete: a failed or interrupted\n"
    "render leaves an existing OUT.wav as it was, and one is replaced only with --force. OUT.wav may not\n"
    "be the song itself. A song that needs a missing plug-in is not rendered (exit status 3) unless\n"
    "--allow-missing: then each missing machine passes its input through. --verbose also shows the\n"
    "song's title, credits and comments.",
    runRender};

} // namespace vantor::cli
