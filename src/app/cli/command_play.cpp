#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "app/cli/cli_command.h"
#include "app/cli/deadline.h"
#include "app/cli/missing_plugins.h"
#include "app/cli/midi_choice.h"
#include "app/cli/stderr_messages.h"
#include "app/cli/output_file.h"
#include "audio/alsa_messages.h"
#include "audio/fed_driver.h"
#include "audio/jack_messages.h"
#include "audio/jack_output_driver.h"
#include "config/configuration.h"
#include "app/core/long_lived_objects.h"
#include "engine/song/master.h"
#include "engine/player/player.h"
#include "engine/disk/safe_file.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "midi/midi_input.h"

namespace vantor::cli {

namespace {

// The signal handler does nothing but set this flag, since little else is allowed in a handler;
// the loop in runPlay polls it.
volatile std::sig_atomic_t gInterrupted = 0;
void onInterrupt(int) { gInterrupted = 1; }

// The player's render callback, counting the frames it hands the device: a device that consumes faster
// or slower than real time makes them differ from the wall time.
struct CountedPlayer {
    Player* player;
    // Atomic because the driver's callback adds to it while runPlay reads the total. It is a plain
    // sum that orders no other data, so relaxed additions are enough.
    std::atomic<uint64_t> frames{0};
};
// The context has to be the CountedPlayer given to the driver's Initialize. The count is passed on
// by reference and read only after the player's work, so the total follows whatever value the
// player left in it.
const float* countedWork(void* context, int32_t& count) {
    auto* counted = static_cast<CountedPlayer*>(context);
    const float* out = Player::work(counted->player, count);
    counted->frames.fetch_add(uint64_t(count), std::memory_order_relaxed);
    return out;
}

// Full scale, 32768, is 0 dB and half of it, 16384, is about -6.0 dB. A peak of 1 comes to about
// -90.3 dB, which also serves as the floor for 0, where the logarithm would be minus infinity.
double decibels(int32_t peak) { return peak <= 1 ? -90.3 : 20.0 * std::log10(peak / 32768.0); }

// One status line: the playing position and the Master's peak level.
void showStatus(Song& song, const Player& player, bool terminal) {
    // If slot 0 is null or holds something else, the cast gives null and the line shows the floor
    // level with no clip mark.
    const auto* master = dynamic_cast<const Master*>(song.machine(0));
    const double left = master ? decibels(master->vuLeft) : -90.3;
    const double right = master ? decibels(master->vuRight) : -90.3;
    // On a terminal the carriage return rewrites the same line. The six spaces are as wide as "
    // CLIP", so they wipe an earlier clip mark.
    std::fprintf(stderr, "%sposition %3d  pattern %3d  line %3d  level %6.1f / %6.1f dB%s", terminal ? "\r" : "",
                 player.position.load(), player.pattern.load(), player.line.load(), left, right,
                 master && master->clipped ? "  CLIP" : "      ");
    if (!terminal) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

// What the run needs of either kind of real driver beyond the twelve operations.
struct RealDriver {
    // Exactly one of the two pointers has to be set before use: underruns() and running() go to
    // jack whenever fed is null, without a further check.
    FedDriver* fed = nullptr;
    JackOutputDriver* jack = nullptr;

    void reportFailures() {
        if (fed) fed->reportFailures();
    }
    // Why playing cannot go on, or null: the ALSA driver stopped; for JACK Output the server closed
    // our connection, or has run no period for `STALL`.
    const char* gone(std::chrono::steady_clock::time_point now) {
        if (fed) return fed->running() ? nullptr : "the audio device stopped";
        if (!jack->running() || jack->vanished()) return "the JACK server went away";
        const int32_t position = jack->GetWritePos();
        if (position != lastPosition) {
            lastPosition = position;
            lastMoved = now;
        }
        return now - lastMoved >= STALL ? "the JACK server went away (it has run no period for 10 s)" : nullptr;
    }
    uint32_t underruns() const { return fed ? fed->underruns() : jack->underruns(); }
    // An ALSA PCM for the ALSA drivers; for JACK Output the port, or "LEFT,RIGHT", to connect to.
    void setDevice(const std::string& device) {
        if (fed) fed->setDeviceOverride(device);
        if (!jack) return;
        const size_t comma = device.find(',');
        jack->ports = {device.substr(0, comma)};
        if (comma != std::string::npos) jack->ports.push_back(device.substr(comma + 1));
    }

    static constexpr std::chrono::seconds STALL{10};
    int32_t lastPosition = -1;
    std::chrono::steady_clock::time_point lastMoved = std::chrono::steady_clock::now();
};

// Opens `choice` (a name or a number) of the chosen MIDI back end as the input device; false with a
// message when there is no such device or it does not open.
bool openMidi(Configuration& config, const std::string& choice, int32_t backend) {
    // A negative number means that no back end was asked for, and the configured one stays
    // selected.
    if (backend >= 0) config.selectMidiBackend(backend);
    MidiInput& midi = config.midiInput();
    std::vector<std::string> items;
    midi.listDevices(items);
    // With this entry gone, index 0 is the first real device, and the index found below is the
    // number that setDevice gets.
    items.erase(items.begin());  // "None"
    const int32_t device = findMidiDevice(items, choice);
    if (device < 0) {
        reportError("no single MIDI device \"" + choice + "\" in " + midi.backend()->name() +
                    " (see vantor-cli midi-devices)");
        return false;
    }
    midi.setDevice(0, device);
    midi.setDevice(1, -1);
    midi.setMode(0);
    return midi.open();
}

int runPlay(const std::vector<std::string>& args) {
    Arguments a;
    if (!parseArguments(PLAY_COMMAND, args, {"--driver", "--device", "--seconds", "--record", "--midi", "--midi-backend"},
                        1, a, {"--verbose", "--force", ALLOW_MISSING}))
        return EXIT_USAGE;
    int32_t driverIndex = 0;
    double seconds = 0.0;
    if (a.options.count("--driver")) {
        const std::string& d = a.options["--driver"];
        if (d != "1" && d != "2" && d != "3") {
            reportError("--driver must be 1 (ALSA Output), 2 (ALSA Direct Output) or 3 (JACK Output)");
            return EXIT_USAGE;
        }
        driverIndex = d[0] - '0';
    }
    int32_t midiBackend = -1;
    if (a.options.count("--midi-backend") && (midiBackend = midiBackendOption(a.options["--midi-backend"])) < 0) {
        reportError("--midi-backend must be seq (the ALSA sequencer) or jack");
        return EXIT_USAGE;
    }
    if (a.options.count("--seconds")) {
        const std::string& s = a.options["--seconds"];
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), seconds);
        if (error != std::errc() || end != s.data() + s.size() || !(seconds > 0.0) || seconds > 1e7) {
            reportError("--seconds must be a positive number");
            return EXIT_USAGE;
        }
    }

    const std::string record = a.options.count("--record") ? a.options["--record"] : std::string();
    if (!record.empty() && sameFile(a.positional[0], record)) {
        reportError(record + " is the song being played: choose another file to record to");
        return EXIT_FAILED;
    }
    if (!record.empty() && !mayCreate(record, a.has("--force"))) return EXIT_FAILED;

    routeAlsaMessages(a.has("--verbose"));
    routeJackMessages(a.has("--verbose"));
    StderrMessages messages(a.has("--verbose"));
    Studio studio(messages);
    Configuration& config = studio.configuration();
    config.readSettings();
    if (driverIndex == 0) driverIndex = config.outputDriver() == 0 ? 1 : config.outputDriver();  // "Silent" plays nothing
    config.selectDriver(driverIndex);
    AudioDriver& driver = config.currentDriver();
    RealDriver real;
    if (driverIndex == 3)
        real.jack = &config.jackOutput();
    else
        real.fed = &static_cast<FedDriver&>(driver);
    Song& song = studio.song();
    Player& player = studio.player();
    CountedPlayer counted{&player};
    driver.Initialize(nullptr, &countedWork, &counted);  // reads the driver's settings and so the rate
    if (a.options.count("--device")) real.setDevice(a.options["--device"]);
    if (!openSong(song, player, a.positional[0])) return EXIT_FAILED;
    if (!acceptMissingPlugins(song, a.has(ALLOW_MISSING))) return EXIT_MISSING_PLUGIN;

    // The player starts, and the recording opens, once the driver runs at the rate it really has
    // (a JACK server's own) and before its first callback, so the device's first frame is the song's
    // first. The recording replaces an existing file only when the run ends well.
    song.editPosition = 0;
    bool recordingOpened = record.empty();
    driver.starting = [&, follow = driver.starting](int32_t rate) {
        if (follow) follow(rate);
        player.start(0);
        if (!recordingOpened) recordingOpened = player.startRecording(record, WavRecorder::WriteMode::ReplaceAtClose);
    };
    song.audioAttached = true;
    // A JACK server told to stop while it handles our activation (jackd 1.9) neither answers nor
    // closes the connection: the requests of starting and stopping have deadlines.
    const std::string device = driver.GetDriverInfo();
    bool started = false;
    {
        Deadline deadline(std::chrono::seconds(30), device + " did not start within 30 s: its server or device does not answer");
        started = driver.Enable(true);
    }
    if (!started) {
        song.audioAttached = false;
        player.abandonRecording();
        reportError("no sound device: try --device NAME, or render to a file");
        return EXIT_FAILED;
    }
    if (!recordingOpened) {
        driver.Enable(false);
        song.audioAttached = false;
        reportError("cannot create " + record + ": " + fileErrorText(player.recorder.failure()));
        return EXIT_FAILED;
    }
    if (a.options.count("--midi") && !openMidi(config, a.options["--midi"], midiBackend)) {
        driver.Enable(false);
        song.audioAttached = false;
        player.abandonRecording();
        return EXIT_FAILED;
    }
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    const bool terminal = isatty(STDERR_FILENO) != 0;
    const auto began = std::chrono::steady_clock::now();
    auto shown = began - std::chrono::hours(1);
    const char* gone = nullptr;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (gInterrupted || (seconds > 0.0 && now - began >= std::chrono::duration<double>(seconds))) break;
        if ((gone = real.gone(now))) {
            // Said now: a server that stopped answering may hold the close until its deadline.
            if (terminal) std::fprintf(stderr, "\n");
            reportError(std::string(gone) + ": playing stopped");
            break;
        }
        if (now - shown >= std::chrono::milliseconds(terminal ? 100 : 1000)) {
            showStatus(song, player, terminal);
            shown = now;
        }
        real.reportFailures();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The take closes first when the server is gone, so that it survives a close that never returns.
    if (gone) player.stopRecording();
    bool closed = false;
    {
        Deadline deadline(std::chrono::seconds(10), device + " did not stop within 10 s: its server or device does not answer");
        config.midiInput().close();
        closed = driver.Enable(false);
    }
    song.audioAttached = false;
    const bool recordingFailed = player.recordingFailed;
    player.stopRecording();
    player.stop();
    if (terminal && !gone) std::fprintf(stderr, "\n");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const double delivered = double(counted.frames.load()) / std::max(1, song.outputRate());
    std::fprintf(stderr, "Played %.1f s of audio in %.1f s through %s; underruns: %u", delivered, wall,
                 driver.GetDriverInfo(), real.underruns());
    if (real.jack) std::fprintf(stderr, "; xruns: %u", real.jack->xruns());
    std::fprintf(stderr, "\n");
    if (recordingFailed) {
        reportError(player.recorder.failureText());
        return EXIT_FAILED;
    }
    if (gone) return EXIT_FAILED;
    if (gInterrupted) return EXIT_INTERRUPTED;
    return closed ? EXIT_OK : EXIT_FAILED;
}

} // namespace

const CliCommand PLAY_COMMAND{
    "play",
    "SONG.vnt [--driver 1|2|3] [--device NAME] [--midi DEVICE [--midi-backend seq|jack]] [--seconds N]\n"
    "        [--record OUT.wav [--force]] [--allow-missing] [--verbose]",
    "Play the song through an audio back end until Ctrl+C or for N seconds.",
    "--driver 1 plays through ALSA Output, 2 through ALSA Direct Output, 3 through JACK Output (default:\n"
    "the stored output driver, or ALSA Output when that is \"Silent\"); the driver's stored settings apply.\n"
    "--device names the ALSA PCM to open instead of the stored device, or for JACK Output the port (or\n"
    "\"LEFT,RIGHT\" ports) to connect to. --midi opens a MIDI input device (a number or a name from\n"
    "`vantor-cli midi-devices`) so that a keyboard plays the song's machines live: a program change\n"
    "chooses a channel's machine by its bus, controller 0 its instrument. --midi-backend chooses the ALSA\n"
    "sequencer or JACK MIDI (default: the stored one). Notes follow the output's clock with ALSA Output\n"
    "and JACK Output only. --record also records the output to a WAV file at the driver's rate; one that\n"
    "stops early (a full disk) keeps what it recorded.\n"
    "The playing position and the Master's level show on standard error, and the last line tells the\n"
    "seconds of audio the device took and the seconds the run lasted. An existing recording file is\n"
    "replaced only with --force, and only when the run ends well. A song that needs a missing plug-in\n"
    "is not played (exit status 3) unless --allow-missing. Ctrl+C ends the run with status 130; a JACK\n"
    "server that goes away ends it with status 1, as does one that stops answering: when starting or\n"
    "stopping takes more than 30 s or 10 s, or no period runs for 10 s. --verbose also shows ALSA's own\n"
    "messages and the song's title, credits and comments.",
    runPlay};

} // namespace vantor::cli
