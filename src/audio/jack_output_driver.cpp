/*
 * Plays the song through a JACK client whose process callback pulls frames from the render
 * callback and splits them into two float ports. Enable opens the client, registers ports and
 * callbacks, activates it and then connects it; Enable(false) undoes this, and Reset, applyPorts
 * and reportFailures go through it. JACK's threads and the user-interface thread share only
 * atomics while the client runs: render publishes its counters and the cycle start, and the
 * position methods compute from them. A lost server is noted as a flag by shutdown and dealt with
 * later by reportFailures.
 */
#include "audio/jack_output_driver.h"

#include <algorithm>
#include <cstring>

#include "audio/jack_library.h"
#include "engine/song/limits.h"
#include "engine/system/messages.h"
#include "engine/system/realtime_section.h"
#include "engine/system/settings_store.h"

namespace vantor {

namespace {
const char* const SUBKEY = "JackOutput";
const char* const PORT_VALUES[] = {"Port1", "Port2"};
// Positions wrap at 2^23 = 8388608 frames, about 175 seconds at 48000 Hz, so compare them modulo
// that.
constexpr uint32_t POSITION_MASK = 0x7FFFFF;
// Full scale 32768 becomes 1.0; a sample of 16384 becomes 0.5.
constexpr float TO_UNIT = 1.0f / 32768.0f;
constexpr size_t MOST_PORT_NAME = 255;
// Only where a client exists or jackLibrary() was checked.
const JackLibrary& jack() { return *jackLibrary(); }
} // namespace

JackOutputDriver::JackOutputDriver(SettingsStore& store, MessageSink& messages)
    : store_(&store), messages_(&messages) {}

JackOutputDriver::~JackOutputDriver() { Reset(); }

void JackOutputDriver::Initialize(void* window, RenderCallback callback, void* context) {
    (void)window;
    // Stops a running client first, because its process callback reads the callback and context
    // replaced below.
    Reset();
    callback_ = callback;
    context_ = context;
    readSettings();
    initialized = true;
}

void JackOutputDriver::readSettings() {
    ports.clear();
    const std::string key = settingsSubkey(SUBKEY);
    for (const char* value : PORT_VALUES) {
        std::string name;
        // Missing and empty values are skipped, not kept as gaps: with only Port2 stored, that
        // name becomes ports[0] and serves both channels.
        if (store_->readText(key, value, name, MOST_PORT_NAME) && !name.empty()) ports.push_back(name);
    }
    configured = true;
}

void JackOutputDriver::writeSettings() {
    const std::string key = settingsSubkey(SUBKEY);
    bool ok = store_->createKey(key);
    // Values beyond the list are deleted, or the next readSettings would bring an old port back:
    // with one port, Port1 is written and Port2 removed. The comma expression ignores the result
    // of the deletion, so a value that was absent is no error.
    for (size_t i = 0; i < 2 && ok; ++i)
        ok = i < ports.size() ? store_->writeText(key, PORT_VALUES[i], ports[i])
                              : (store_->deleteValue(key, PORT_VALUES[i]), true);
    if (!ok || !store_->commit()) show("Unable to write configuration to the registry");
}

void JackOutputDriver::Configure() {
    std::vector<std::string> edited = ports;
    if (dialog && dialog(edited)) applyPorts(std::move(edited));
}

void JackOutputDriver::applyPorts(std::vector<std::string> next) {
    const bool wasRunning = running();
    // The client is closed before the list changes; connections are made only in Enable, so the
    // new ports need a restart to take effect.
    if (wasRunning) Enable(false);
    if (next.size() > 2) next.resize(2);
    ports = std::move(next);
    configured = true;
    writeSettings();
    if (wasRunning) Enable(true);
}

std::vector<std::string> JackOutputDriver::playbackPorts() {
    // Uses the running client if there is one, else a short-lived client opened just for the
    // query. JackNoStartServer keeps the listing from launching a server.
    jack_client_t* client = client_;
    if (!client) {
        if (!jackLibrary()) return {};
        jack_status_t status{};
        client = jack().clientOpen("Vantor ports", JackNoStartServer, &status);
        if (!client) return {};
    }
    std::vector<std::string> names;
    // Playback ports are inputs from JACK's point of view, since they receive audio.
    if (const char** found = jack().getPorts(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput)) {
        for (const char** p = found; *p; ++p)
            if (!jack().portIsMine(client, jack().portByName(client, *p))) names.emplace_back(*p);
        jack().free(found);
    }
    // Closes only the temporary client; the driver's own must survive the query.
    if (client != client_) jack().clientClose(client);
    return names;
}

void JackOutputDriver::show(const std::string& text) { messages_->show(text, "JACK Output driver"); }

std::string JackOutputDriver::clientName() const { return client_ ? jack().getClientName(client_) : std::string(); }

// Asking for the state already in force returns true and changes nothing, so repeated calls are
// harmless to a running client. Failures on the way up close the new client and leave client_
// null.
bool JackOutputDriver::Enable(bool on) {
    if (!on) {
        if (!client_) return true;
        // With the server gone there is nothing to deactivate, but the client must still be closed
        // to release it.
        if (!vanished_) jack().deactivate(client_);
        jack().clientClose(client_);
        client_ = nullptr;
        out_[0] = out_[1] = nullptr;
        return true;
    }
    if (client_) return true;
    if (!callback_) return false;
    if (!jackLibrary()) {
        show("JACK is not installed here (libjack.so.0 cannot be opened)");
        return false;
    }
    jack_status_t status{};
    jack_client_t* client = jack().clientOpen("Vantor", JackNoStartServer, &status);
    if (!client) {
        show("Could not connect to the JACK server: is it running?");
        return false;
    }
    out_[0] = jack().portRegister(client, "out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    out_[1] = jack().portRegister(client, "out_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (!out_[0] || !out_[1]) {
        show("Could not register the JACK output ports");
        jack().clientClose(client);
        return false;
    }
    samplesPerSec = static_cast<int32_t>(jack().getSampleRate(client));  // the server's rate
    announceStart();
    periodFrames_ = static_cast<int32_t>(jack().getBufferSize(client));
    // The counters restart from zero before activation, while no process callback can be running.
    framesWritten_ = 0;
    cycle_ = 0;
    underruns_ = 0;
    xruns_ = 0;
    vanished_ = false;
    jack().setProcessCallback(client, &JackOutputDriver::process, this);
    jack().setXrunCallback(client, &JackOutputDriver::xrun, this);
    jack().setThreadInitCallback(client, &JackOutputDriver::threadStarted, this);
    lockProgramCode();
    jack().onInfoShutdown(client, &JackOutputDriver::shutdown, this);
    // Set before activate, because the process thread may start at once and render reads client_
    // for the frame time.
    client_ = client;
    if (jack().activate(client) != 0) {
        show("Could not activate the JACK client");
        jack().clientClose(client);
        client_ = nullptr;
        return false;
    }
    // JACK accepts connections only for an active client, hence the order. A failure here is
    // reported, yet the driver keeps running and Enable returns true, so the ports can still be
    // connected from outside.
    if (!connectPorts()) show("Could not connect the JACK output ports: they play nowhere");
    if (resyncRequest) resyncRequest->store(true, std::memory_order_relaxed);
    return true;
}

// Stored names take precedence; without them the first two physical playback ports are used.
// Returns false if there is no target or a connection fails, but a failure on the left still lets
// the right be tried.
bool JackOutputDriver::connectPorts() {
    std::vector<std::string> targets = ports;
    if (targets.empty()) {
        if (const char** found =
                jack().getPorts(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput)) {
            for (const char** p = found; *p && targets.size() < 2; ++p) targets.emplace_back(*p);
            jack().free(found);
        }
    }
    if (targets.empty()) return false;
    bool ok = true;
    for (size_t i = 0; i < 2; ++i) {
        const std::string& target = targets[std::min(i, targets.size() - 1)];  // one port takes both
        const int err = jack().connect(client_, jack().portName(out_[i]), target.c_str());
        // EEXIST means the connection is already there, which is the state wanted.
        ok = ok && (err == 0 || err == EEXIST);
    }
    return ok;
}

// shutdown runs on a thread of JACK's, so it only sets the flag; the message and the closing
// happen here. Enable(false) clears client_, which makes the next call return early and the
// message appear once.
void JackOutputDriver::reportFailures() {
    if (!client_ || !vanished_) return;
    show("The JACK server has gone away: output stopped.");
    Enable(false);
}

int JackOutputDriver::process(uint32_t frames, void* self) {
    RealtimeSection section;
    static_cast<JackOutputDriver*>(self)->render(frames);
    return 0;
}

void JackOutputDriver::shutdown(JackStatus, const char*, void* self) {
    static_cast<JackOutputDriver*>(self)->vanished_.store(true, std::memory_order_relaxed);
}

// JACK's process thread, before its first period.
void JackOutputDriver::threadStarted(void*) { prefaultStack(); }

int JackOutputDriver::xrun(void* self) {
    static_cast<JackOutputDriver*>(self)->xruns_.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

// JACK's process thread: may wait for nothing but the song's lock, and only once it is known free.
void JackOutputDriver::render(uint32_t frames) {
    auto* left = static_cast<float*>(jack().portGetBuffer(out_[0], frames));
    auto* right = static_cast<float*>(jack().portGetBuffer(out_[1], frames));
    const uint64_t before = framesWritten_.load(std::memory_order_relaxed);
    // Clock and frame count are packed into one atomic so that GetPlayPos cannot pair the time of
    // one period with the count of another.
    cycle_.store(uint64_t(jack().lastFrameTime(client_)) << 32 | (before & 0xFFFFFFFFu), std::memory_order_relaxed);
    periodFrames_.store(static_cast<int32_t>(frames), std::memory_order_relaxed);
    // Without a song lock set, the song counts as free.
    const bool free = !songLock || songLockIsFree(*songLock);
    if (!free) {
        underruns_.fetch_add(1, std::memory_order_relaxed);
        std::fill_n(left, frames, 0.0f);
        std::fill_n(right, frames, 0.0f);
    } else {
        uint32_t done = 0;
        // A period longer than MAX_REQUEST_FRAMES is filled by several callback calls, each
        // continuing at offset done. The callback's frames are interleaved: left at 2 * i, right
        // at 2 * i + 1.
        while (done < frames) {
            int32_t count = static_cast<int32_t>(std::min<uint32_t>(frames - done, MAX_REQUEST_FRAMES));
            const float* in = callback_(context_, count);
            for (int32_t i = 0; i < count; ++i) {
                left[done + i] = in[2 * i] * TO_UNIT;
                right[done + i] = in[2 * i + 1] * TO_UNIT;
            }
            done += static_cast<uint32_t>(count);
        }
    }
    // Silent periods count as well, so positions keep step with the server's clock.
    framesWritten_.fetch_add(frames, std::memory_order_relaxed);
}

int32_t JackOutputDriver::GetWritePos() {
    if (!client_) return 0;
    return static_cast<int32_t>(framesWritten_.load(std::memory_order_relaxed) & POSITION_MASK);
}

// What the server plays now: the period written before the current one plays during it.
int32_t JackOutputDriver::GetPlayPos() {
    if (!client_) return 0;
    const uint64_t cycle = cycle_.load(std::memory_order_relaxed);
    const uint32_t base = static_cast<uint32_t>(cycle);
    const uint32_t period = static_cast<uint32_t>(periodFrames_.load(std::memory_order_relaxed));
    // Frames elapsed in this period. Unsigned subtraction survives the wrap of the 32-bit frame
    // clock, and the limit stops the position from running past the period when the next cycle is
    // late.
    const uint32_t into = std::min(jack().frameTime(client_) - static_cast<uint32_t>(cycle >> 32), period);
    if (framesWritten_.load(std::memory_order_relaxed) <= period) return 0;  // nothing has played yet
    // With 1024 frames written before a period of 256 and 100 frames elapsed, the position is 1024
    // - 256 + 100 = 868.
    return static_cast<int32_t>((base - period + into) & POSITION_MASK);
}

} // namespace vantor
