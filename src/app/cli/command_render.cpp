/*
 * Renders a song into a stereo mix and, if asked, one stem per machine wired into the Master, all
 * in one pass. runRender checks the options, loads the song, opens the outputs and asks the player
 * for block after block. Frames up to the end of the range go straight to the files, later ones
 * through Tail, which leaves off the closing silence. Mix and stems share one index in the frame
 * pointers, the outputs and Tail's held samples, so their order must agree everywhere. Files are
 * committed after the last write; an interrupt or a write error abandons them.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/cli/cli_command.h"
#include "app/cli/missing_plugins.h"
#include "app/cli/output_file.h"
#include "app/cli/render_output.h"
#include "app/cli/stem_tap.h"
#include "app/cli/stderr_messages.h"
#include "app/core/long_lived_objects.h"
#include "plugins/native/plugin_host.h"
#include "engine/system/messages.h"
#include "engine/player/player.h"
#include "engine/disk/safe_file.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "sampler/filter.h"

namespace vantor::cli {

namespace {

// What the block back end asks of the player at its default settings; chunk boundaries follow the
// driver's requests, so this is what makes a render sound like the default output.
constexpr int32_t DEFAULT_BLOCK = 2048;
constexpr int64_t MAX_LOOPS = 1000;
// The error message for --tail spells this limit out as 600, so the two have to change together.
constexpr double MAX_TAIL_SECONDS = 600.0;
// A tail ends once the output stayed silent this long: two seconds, and never less than the
// longest built-in delay, whose echoes may have silence between them.
constexpr int64_t TAIL_SILENCE_MIN_FRAMES = 65536;

// The handler does nothing but set this flag, since little else is allowed in a signal handler.
// The render loop looks at it before each block, so an interrupt takes effect between blocks.
volatile std::sig_atomic_t gInterrupted = 0;
void onInterrupt(int) { gInterrupted = 1; }

// A bar on a terminal that only moves forward and ends at 100 % once.
class ProgressBar {
public:
    explicit ProgressBar(bool shown) : shown_(shown) {}
    void update(int64_t done, int64_t total) {
        if (!shown_ || total <= 0) return;
        const int percent = static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100));
        // percent_ starts at -1, so the first call draws even 0 %. After that the bar is redrawn
        // only when the whole percentage grows, which spares the terminal a write per block and
        // keeps the bar from moving back.
        if (percent <= percent_) return;
        percent_ = percent;
        char bar[41];
        // The division rounds down: 50 % fills 20 of the 40 cells and 99 % fills 39, so the bar is
        // full only at 100 %.
        for (int i = 0; i < 40; ++i) bar[i] = i < percent * 40 / 100 ? '#' : '.';
        bar[40] = '\0';
        std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
        std::fflush(stderr);
    }
    // Moves off the bar's line so that a following message does not land on it; when no bar was
    // drawn, no empty line appears.
    void finish() {
        if (shown_ && percent_ >= 0) std::fprintf(stderr, "\n");
    }

private:
    bool shown_;
    int percent_ = -1;
};

// The number of lines a sequence position counts for. An entry that is not a pattern number counts
// as pattern 0, and the length is held to 1..MAX_LINES, so no position counts as empty. `position`
// must lie within the play order.
int32_t positionLines(const Song& song, int32_t position) {
    const uint8_t pattern = song.playOrder[position];
    return std::clamp(song.patternLines[pattern < MAX_PATTERNS ? pattern : 0], 1, MAX_LINES);
}

// The options after checking; the initial values stand for options that were not given. `from` and
// `to` stay empty in that case, because the default for `to` depends on the length of a song not
// yet loaded.
struct RenderRequest {
    int32_t rate = 44100;
    int32_t block = DEFAULT_BLOCK;
    RenderFormat format = RenderFormat::Wav16;
    std::optional<int64_t> from, to;
    int64_t loops = 1;
    double tailSeconds = 0.0;
    std::string stemsDir;
    bool force = false;
};

// stod throws when there is no number or it is out of range, and otherwise stops at the first
// character it cannot use: "2s" gives used == 1 for a text of 2 and is refused. "inf" and "nan" do
// parse, so isfinite has to catch them.
bool parseSeconds(const std::string& text, double& out) {
    size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size() && std::isfinite(out);
}

// False (with a message) on an option out of its range.
bool readRequest(Arguments& a, RenderRequest& r) {
    int64_t n = 0;
    const auto knownRate = [](int64_t v) { return v == 22050 || v == 44100 || v == 48000 || v == 96000; };
    if (a.options.count("--rate")) {
        if (!parseNumber(a.options["--rate"], n) || !knownRate(n)) {
            reportError("--rate must be 22050, 44100, 48000 or 96000");
            return false;
        }
        r.rate = static_cast<int32_t>(n);
    }
    if (a.options.count("--block")) {
        if (!parseNumber(a.options["--block"], n) || n < 1 || n > MAX_REQUEST_FRAMES) {
            reportError("--block must be 1.." + std::to_string(MAX_REQUEST_FRAMES) + " frames");
            return false;
        }
        r.block = static_cast<int32_t>(n);
    }
    // The output's name chooses the format first; an explicit --format then overrides it.
    r.format = renderFormatOfPath(a.positional[1]);
    if (a.options.count("--format")) {
        const std::optional<RenderFormat> f = renderFormatNamed(a.options["--format"]);
        if (!f) {
            reportError("--format must be wav16, wav24, wav32f, flac or ogg");
            return false;
        }
        r.format = *f;
    }
    for (const char* name : {"--from", "--to"}) {
        if (!a.options.count(name)) continue;
        // Only the fixed limit of a sequence can be checked here. Whether the position lies within
        // this song's sequence is checked in runRender once the song is loaded.
        if (!parseNumber(a.options[name], n) || n < 0 || n >= MAX_SEQUENCE) {
            reportError(std::string(name) + " must be a sequence position 0.." + std::to_string(MAX_SEQUENCE - 1));
            return false;
        }
        (std::string(name) == "--from" ? r.from : r.to) = n;
    }
    if (a.options.count("--loops") &&
        (!parseNumber(a.options["--loops"], r.loops) || r.loops < 1 || r.loops > MAX_LOOPS)) {
        reportError("--loops must be 1.." + std::to_string(MAX_LOOPS));
        return false;
    }
    if (a.options.count("--tail") &&
        (!parseSeconds(a.options["--tail"], r.tailSeconds) || r.tailSeconds < 0.0 ||
         r.tailSeconds > MAX_TAIL_SECONDS)) {
        reportError("--tail must be 0..600 seconds");
        return false;
    }
    if (a.options.count("--stems")) r.stemsDir = a.options["--stems"];
    r.force = a.has("--force");
    return true;
}

// A stem's file: its slot and the machine's name, with what a file name cannot hold replaced.
std::string stemFileName(int32_t slot, const char* name, RenderFormat format) {
    char prefix[8];
    // Slot 7 with the name "A/B" gives "007-A_B" and the format's extension. The slot number keeps
    // machines of the same name apart.
    std::snprintf(prefix, sizeof prefix, "%03d-", slot);
    std::string file = prefix;
    // Without the cast, bytes above 127 would be negative where char is signed, count as control
    // characters, and turn every letter outside ASCII into underscores.
    for (const char* c = name; *c; ++c) file += (*c == '/' || static_cast<unsigned char>(*c) < 32) ? '_' : *c;
    return file + renderFormatExtension(format);
}

// Every file of the render: the mix first, then the stems in the Master's input order.
struct Outputs {
    std::vector<std::unique_ptr<RenderOutput>> files;
    void abandon() {
        for (auto& f : files) f->abandon();
    }
};

// The frames after the range: written as they come while they sound; a silent stretch is held
// back until sound resumes, and dropped when the tail ends in it.
class Tail {
public:
    Tail(int64_t limitFrames, int64_t silenceFrames, size_t outputs)
        : limit_(limitFrames), silence_(silenceFrames), held_(outputs) {}

    bool done() const { return done_; }
    // Counts the frames written to each file, without those still held back.
    int64_t frames() const { return written_; }

    // `count` frames of every output (`frames[k]` for output k); false when a write failed.
    bool add(const std::vector<const float*>& frames, int32_t count, Outputs& outputs) {
        // Goes frame by frame, because sound can start or stop inside a block. Only the mix
        // decides what is silent, and every output then gets or loses the same frames, so the
        // stems stay as long as the mix.
        for (int32_t j = 0; j < count && !done_; ++j, ++seen_) {
            // The limit counts the frames seen, silent ones too. With a limit of 100000, sound for
            // 60000 frames and silence after that, the tail ends at the limit, the 40000 held
            // frames are dropped and 60000 are written.
            if (seen_ >= limit_) {
                done_ = true;
                break;
            }
            // Samples are interleaved, so frame j starts at float 2 * j.
            const float* mix = frames[0] + 2 * j;
            const bool silent = std::fabs(mix[0]) < 0.5f && std::fabs(mix[1]) < 0.5f;  // 0 in 16 bits
            if (silent) {
                for (size_t k = 0; k < held_.size(); ++k)
                    held_[k].insert(held_[k].end(), frames[k] + 2 * j, frames[k] + 2 * j + 2);
                // Ending here also bounds the memory: no output holds more than silence_ frames.
                if (++heldFrames_ >= silence_) done_ = true;
                continue;
            }
            // The held silence has to go out before this frame, or the pause between two echoes
            // would vanish from the file.
            if (!release(outputs)) return false;
            for (size_t k = 0; k < held_.size(); ++k)
                if (!outputs.files[k]->write(frames[k] + 2 * j, 1)) return false;
            ++written_;
        }
        return true;
    }

private:
    // Writes the silence held back so far to every output and starts a new count. The count is
    // below silence_ here, since reaching it ends the tail, so the cast to int32_t loses nothing.
    // After a failed write the outputs may differ in length; the caller stops rendering then.
    bool release(Outputs& outputs) {
        if (heldFrames_ == 0) return true;
        for (size_t k = 0; k < held_.size(); ++k) {
            if (!outputs.files[k]->write(held_[k].data(), static_cast<int32_t>(heldFrames_))) return false;
            held_[k].clear();
        }
        written_ += heldFrames_;
        heldFrames_ = 0;
        return true;
    }

    int64_t limit_;
    int64_t silence_;
    std::vector<std::vector<float>> held_;
    int64_t heldFrames_ = 0;
    // Frames looked at, measured against limit_; written_ counts only those that reached the
    // files.
    int64_t seen_ = 0;
    int64_t written_ = 0;
    bool done_ = false;
};

int runRender(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(RENDER_COMMAND, args,
                        {"--rate", "--block", "--format", "--from", "--to", "--loops", "--tail", "--stems"}, 2, a,
                        {"--force", "--verbose", ALLOW_MISSING}))
        return EXIT_USAGE;
    RenderRequest r;
    if (!readRequest(a, r)) return EXIT_USAGE;
    const std::string& songPath = a.positional[0];
    const std::string& outPath = a.positional[1];
    // A finished render takes the place of the file it names, so with --force it would replace the
    // song itself. Hence this check comes first and does not depend on --force.
    if (sameFile(songPath, outPath)) {
        reportError(outPath + " is the song being rendered: choose another output file");
        return EXIT_FAILED;
    }
    if (!mayCreate(outPath, r.force)) return EXIT_FAILED;

    StderrMessages messages(a.has("--verbose"));
    setFilterBuildsTable(false);  // the song's instruments stay as loaded: it is built below when they need it
    Studio studio(messages);
    studio.readSettings();  // a song naming a plug-in builds the catalogue first
    // Set after the stored settings are read, so that the rate asked for is the one that holds,
    // and before the song is opened.
    studio.settings().samplesPerSec = r.rate;
    // Rendering faster than real time: an LV2 plug-in's work is done inside its request, so that its
    // answer reaches the next run cycle as it would live and every render gives the same bytes.
    studio.pluginHost().lv2().threadedWorker = false;
    Song& song = studio.song();
    Player& player = studio.player();
    if (!openSong(song, player, songPath)) return EXIT_FAILED;
    if (!acceptMissingPlugins(song, a.has(ALLOW_MISSING))) return EXIT_MISSING_PLUGIN;
    // The table was kept from being built by itself above, so a song whose instruments need it has
    // to get it here, before the first block is rendered.
    if (instrumentsNeedFilterTable(song.instruments.get(), MAX_INSTRUMENTS)) filterTable(song.outputRate());

    const int32_t playLength = std::clamp<int32_t>(song.playLength, 1, MAX_SEQUENCE);
    const int32_t from = static_cast<int32_t>(r.from.value_or(0));
    const int32_t to = static_cast<int32_t>(r.to.value_or(playLength - 1));
    // In a song of 4 positions, --from 2 alone gives 2..3, while --to 4 and --from 3 --to 1 are
    // refused. This has to wait until the song is loaded, but still counts as a usage error.
    if (from >= playLength || to >= playLength || from > to) {
        reportError("the sequence has positions 0.." + std::to_string(playLength - 1) + "; --from " +
                    std::to_string(from) + " --to " + std::to_string(to) + " is not a part of it");
        return EXIT_USAGE;
    }
    int64_t passLines = 0;
    // Two positions of 64 and 32 lines with --loops 3 give 96 lines a pass and 288 for the range.
    for (int32_t p = from; p <= to; ++p) passLines += positionLines(song, p);
    const int64_t rangeLines = passLines * r.loops;
    // 2.5 seconds at 44100 Hz are 110250 frames. 0 means no tail, and the render loop then ends
    // with the range.
    const auto tailFrames = static_cast<int64_t>(r.tailSeconds * r.rate);

    // The files: the mix, then one stem for each machine wired into the Master.
    std::unique_ptr<StemTap> tap;
    Outputs outputs;
    std::string error;
    std::vector<std::string> stemPaths;
    if (!r.stemsDir.empty()) {
        std::error_code e;
        std::filesystem::create_directories(r.stemsDir, e);
        // The folder's presence decides, not the error code, which only adds the reason to the
        // message.
        if (!std::filesystem::is_directory(r.stemsDir)) {
            reportError("cannot make the stems folder " + r.stemsDir + (e ? ": " + e.message() : ""));
            return EXIT_FAILED;
        }
        tap = std::make_unique<StemTap>(song, r.block);
        for (const StemTap::Stem& stem : tap->stems()) {
            stemPaths.push_back((std::filesystem::path(r.stemsDir) /
                                 stemFileName(stem.slot, song.machine(stem.slot)->name, r.format))
                                    .string());
            std::error_code same;
            // weakly_canonical also resolves paths whose file does not exist yet, so a stem that
            // would land on the mix is found before either is created. The error code keeps it
            // from throwing.
            const auto canonical = [&same](const std::string& p) { return std::filesystem::weakly_canonical(p, same); };
            if (sameFile(songPath, stemPaths.back()) || canonical(stemPaths.back()) == canonical(outPath)) {
                reportError(stemPaths.back() + " is the song or the mix: choose another stems folder");
                return EXIT_FAILED;
            }
            // Every stem is checked before the first output is opened, so a refusal leaves nothing
            // to clean up.
            if (!mayCreate(stemPaths.back(), r.force)) return EXIT_FAILED;
        }
    }
    // The mix must come first: output 0 is the mix from here on, and output k is stem k - 1.
    std::vector<std::string> paths{outPath};
    paths.insert(paths.end(), stemPaths.begin(), stemPaths.end());
    for (const std::string& path : paths) {
        outputs.files.push_back(openRenderOutput(path, r.format, r.rate, error));
        if (!outputs.files.back()) {
            // The failed open left a null entry, which has to go before abandon() calls through
            // all of them.
            outputs.files.pop_back();
            outputs.abandon();
            reportError("cannot create " + path + ": " + error);
            return EXIT_FAILED;
        }
    }

    // As the studio's disk recording: one tick of silence, then the lines of positions from..to
    // (played as a block, so that each loop starts again at `from`).
    song.editPosition = from;
    // Sets or clears every position, so a selection that came with the song cannot widen the
    // range.
    for (int32_t p = 0; p < MAX_SEQUENCE; ++p) song.playOrderSelected[p] = p >= from && p <= to;
    player.start(0);
    player.playBlock = true;
    // The limit covers all loops together: the player goes round the selected block until that
    // many lines are played, and the loop below needs no count of passes.
    player.setLineLimit(rangeLines);
    if (tap) player.setChunkHook(tap.get());

    // From here on Ctrl+C no longer ends the process at once; the loop notices it, and the
    // unfinished files can be abandoned.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    ProgressBar progress(isatty(STDERR_FILENO) != 0);
    // Progress in lines; the tail counts as the lines its length would hold at the song's tempo.
    const int64_t tailLines = tailFrames / std::max(1, song.samplesPerTick.load());
    const int64_t totalSteps = rangeLines + tailLines;
    // At 44100 Hz the silence needed is 88200 frames; at 22050 Hz two seconds would be only 44100,
    // so the minimum of 65536 applies.
    Tail tail(tailFrames, std::max<int64_t>(TAIL_SILENCE_MIN_FRAMES, int64_t(2) * r.rate), outputs.files.size());
    const auto started = std::chrono::steady_clock::now();
    bool failed = false;
    bool inRange = true;
    std::vector<const float*> frames(outputs.files.size());
    // Goes on while the range is playing, then for as long as a tail was asked for and has not
    // ended.
    while (!gInterrupted && !failed && (inRange || (tailFrames > 0 && !tail.done()))) {
        const int64_t before = player.framesRendered();
        // The stems are filled through the hook while render() runs, so they are emptied before it
        // and read after it.
        if (tap) tap->clear();
        frames[0] = player.render(r.block);
        for (size_t k = 1; k < frames.size(); ++k) frames[k] = tap->stems()[k - 1].frames.data();
        int32_t rangePart = inRange ? r.block : 0;
        if (inRange && player.rangeEnded) {
            // The range may end inside a block. If the block starts at frame 204800 and the range
            // ends at 205800, 1000 of 2048 frames belong to the range; the other 1048 go to the
            // tail, or nowhere without --tail.
            rangePart = static_cast<int32_t>(std::clamp<int64_t>(player.rangeEndFrame() - before, 0, r.block));
            inRange = false;
        }
        if (rangePart > 0) {
            for (size_t k = 0; k < frames.size() && !failed; ++k)
                failed = !outputs.files[k]->write(frames[k], rangePart);
        }
        if (!inRange && !failed && tailFrames > 0 && rangePart < r.block) {
            std::vector<const float*> rest(frames.size());
            // The tail starts right after the range's last frame, two floats per frame. In later
            // blocks rangePart is 0 and the whole block goes to the tail.
            for (size_t k = 0; k < frames.size(); ++k) rest[k] = frames[k] + 2 * rangePart;
            failed = !tail.add(rest, r.block - rangePart, outputs);
        }
        // In the tail only written frames count, scaled to its share of lines, so the bar stands
        // still during silence.
        progress.update(inRange ? rangeLines - player.linesLeft()
                                : rangeLines + (tailFrames > 0 ? tail.frames() * tailLines / tailFrames : 0),
                        totalSteps);
    }
    // Covers the render loop alone, without loading the song or committing the files.
    const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The tap is destroyed before the studio that owns the player, so the player must let go of it
    // here.
    player.setChunkHook(nullptr);
    player.stop();
    // An interrupt is handled before any write error, and nothing has been committed yet.
    if (gInterrupted) {
        outputs.abandon();
        progress.finish();
        reportError("interrupted: " + outPath + " was left as it was");
        return EXIT_INTERRUPTED;
    }
    // A file that has reached its largest size is no reason to throw the render away: it passes
    // the check below, is committed with the others and is reported at the end with a failure
    // status.
    const auto full = std::find_if(outputs.files.begin(), outputs.files.end(), [](auto& f) { return f->full(); });
    if (failed && full == outputs.files.end()) {
        progress.finish();
        // Names only the first output that has an error text, and reads it before everything is
        // abandoned.
        for (auto& f : outputs.files) {
            if (f->error().empty()) continue;
            reportError("writing " + f->path() + " failed: " + f->error() + "; it was left as it was");
            break;
        }
        outputs.abandon();
        return EXIT_FAILED;
    }
    // A tail that ended early in silence leaves the bar short of its end, so it is filled up here.
    if (!failed) progress.update(totalSteps, totalSteps);
    progress.finish();
    // All writing is over before the first commit, so a write error in the last stem still leaves
    // an older mix in place.
    for (auto& f : outputs.files) {
        if (f->commit()) continue;
        reportError("writing " + f->path() + " failed" + (f->error().empty() ? "" : ": " + f->error()));
        outputs.abandon();
        return EXIT_FAILED;
    }
    const double seconds = double(outputs.files[0]->frames()) / double(r.rate);
    if (full != outputs.files.end()) {
        // The largest WAV file: what it holds is valid, but not the whole song.
        reportError((*full)->error() + " " + (*full)->path() + " holds the first " +
                    formatMessage("%.1f", double((*full)->frames()) / r.rate) + " s of the song.");
        return EXIT_FAILED;
    }
    // 60 seconds of audio rendered in 2 seconds show as 30.0x; a time of zero shows 0.0 instead of
    // dividing by it.
    std::printf("Rendered %.2f s of audio in %.2f s (%.1fx real time) to %s", seconds, taken,
                taken > 0.0 ? seconds / taken : 0.0, outPath.c_str());
    if (tap) std::printf(", %zu stems to %s", stemPaths.size(), r.stemsDir.c_str());
    std::printf("\n");
    return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand RENDER_COMMAND{
    "render",
    "SONG.vnt OUT [--format wav16|wav24|wav32f|flac|ogg] [--from POS] [--to POS] [--loops N]\n"
    "        [--tail SECONDS] [--stems DIR] [--rate 22050|44100|48000|96000] [--block FRAMES] [--force]\n"
    "        [--allow-missing] [--verbose]",
    "Render the song once through, as the studio records it to disk, into a stereo sound file.",
    "Starts with one tick of silence, then plays the lines of sequence positions --from..--to (default:\n"
    "the whole sequence, 0 being the first position) --loops times (default 1), and stops where the next\n"
    "line would start. --tail SECONDS goes on rendering after that without playing lines, so that\n"
    "delays and reverbs ring out; it stops early once the output has stayed silent for 2 seconds and\n"
    "ends where that silence began. --format: wav16 (16-bit WAV, the default; .flac and .ogg names\n"
    "choose FLAC and Ogg Vorbis), wav24 (24-bit WAV), wav32f (32-bit float WAV), flac (24-bit FLAC),\n"
    "ogg (Ogg Vorbis). --stems DIR also writes, in the same pass, one file per machine wired into the\n"
    "Master (NNN-NAME with the machine's slot and name): what that wire carries into the Master, so the\n"
    "stems add up to the mix. --rate sets the output rate (default 44100); --block the frames asked of\n"
    "the player at a time (default 2048, what the default output asks). A progress bar shows on standard\n"
    "error when it is a terminal. Each file is written beside its name and takes its place only when\n"
    "complete: a failed or interrupted render leaves existing files as they were, and one is replaced\n"
    "only with --force. OUT may not be the song itself. A song that needs a missing plug-in is not\n"
    "rendered (exit status 3) unless --allow-missing: then each missing machine passes its input through.\n"
    "--verbose also shows the song's title, credits and comments.",
    runRender};

} // namespace vantor::cli
