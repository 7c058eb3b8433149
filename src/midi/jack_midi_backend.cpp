/*
 * Connects JACK MIDI sources to one input port that both slots share, and turns its bytes into
 * timed messages. devices() and open() create the client on demand through ensureClient(), after
 * which JACK calls process() on its own thread. There processEvents() moves lastFrame_, the
 * unwrapped frame count, to the cycle start and feeds the event bytes to the parser, whose
 * finished messages go to the receiver. nowMs() reads the same count from other threads, so it is
 * atomic.
 */
#include "midi/jack_midi_backend.h"

#include <algorithm>

#include "audio/jack_library.h"
#include "midi/midi_clock.h"

namespace vantor {

namespace {
// Only where a client exists or jackLibrary() was checked.
const JackLibrary& jack() { return *jackLibrary(); }
} // namespace

JackMidiBackend::~JackMidiBackend() {
    if (client_) {
        jack().deactivate(client_);
        jack().clientClose(client_);
    }
}

bool JackMidiBackend::ensureClient() {
    if (client_) return true;
    if (!jackLibrary()) return false;
    jack_status_t status{};
    jack_client_t* client = jack().clientOpen("Vantor MIDI", JackNoStartServer, &status);
    if (!client) return false;
    port_ = jack().portRegister(client, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // At least 1, because frameMs() divides by it.
    rate_ = std::max<uint32_t>(1, jack().getSampleRate(client));
    lastFrame_ = jack().frameTime(client);
    client_ = client;  // before activation: the process callback reads it
    // A failure clears client_ and port_ again, so the next call starts over and the destructor
    // does not close the client a second time.
    if (!port_ || jack().setProcessCallback(client, &JackMidiBackend::process, this) != 0 ||
        jack().activate(client) != 0) {
        jack().clientClose(client);
        client_ = nullptr;
        port_ = nullptr;
        return false;
    }
    return true;
}

// The difference to the last cycle start is taken as signed 32 bits, so frames shortly before or
// after it both unwrap correctly. With last at 4294967290 and frame 10 the difference is 16,
// giving 4294967306 instead of a jump back to 10.
uint32_t JackMidiBackend::frameMs(uint32_t frame) const {
    const uint64_t last = lastFrame_.load(std::memory_order_relaxed);
    const int64_t unwrapped = static_cast<int64_t>(last) + static_cast<int32_t>(frame - static_cast<uint32_t>(last));
    return static_cast<uint32_t>(static_cast<uint64_t>(std::max<int64_t>(0, unwrapped)) * 1000 / rate_);
}

uint32_t JackMidiBackend::nowMs() const { return client_ ? frameMs(jack().frameTime(client_)) : monotonicMs(); }

std::string JackMidiBackend::portName() const { return port_ ? jack().portName(port_) : std::string(); }

std::vector<std::string> JackMidiBackend::devices() {
    std::vector<std::string> names;
    if (!ensureClient()) return names;
    const char** ports = jack().getPorts(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    if (!ports) return names;
    for (const char** p = ports; *p; ++p)
        if (!jack().portIsMine(client_, jack().portByName(client_, *p))) names.emplace_back(*p);
    jack().free(ports);
    return names;
}

bool JackMidiBackend::open(int32_t slot, int32_t index) {
    if (slot < 0 || slot >= SLOTS || isOpen(slot)) return false;
    // The index is applied to a list fetched anew; fetching it also creates the client that
    // connect() needs.
    const std::vector<std::string> ports = devices();
    if (index < 0 || static_cast<size_t>(index) >= ports.size()) return false;
    const std::string& source = ports[static_cast<size_t>(index)];
    const int err = jack().connect(client_, source.c_str(), jack().portName(port_));
    // EEXIST means the ports are already connected, as when the other slot holds the same source.
    if (err != 0 && err != EEXIST) return false;
    connected_[static_cast<size_t>(slot)] = source;
    return true;
}

void JackMidiBackend::close(int32_t slot) {
    if (!isOpen(slot)) return;
    std::string& source = connected_[static_cast<size_t>(slot)];
    // Slots with the same source share one connection, so it stays while the other slot uses it.
    // `1 - slot` names that slot only as long as SLOTS is 2.
    if (connected_[static_cast<size_t>(1 - slot)] != source)
        jack().disconnect(client_, source.c_str(), jack().portName(port_));
    source.clear();
}

bool JackMidiBackend::isOpen(int32_t slot) const {
    return slot >= 0 && slot < SLOTS && !connected_[static_cast<size_t>(slot)].empty();
}

int JackMidiBackend::process(uint32_t frames, void* self) {
    static_cast<JackMidiBackend*>(self)->processEvents(frames);
    return 0;
}

void JackMidiBackend::processEvents(uint32_t frames) {
    const jack_nframes_t cycleStart = jack().lastFrameTime(client_);
    const uint64_t last = lastFrame_.load(std::memory_order_relaxed);
    // Adding the unsigned difference carries the count across the 32-bit wrap. It is done before
    // the early return, so cycles without events advance the count too.
    lastFrame_.store(last + static_cast<uint32_t>(cycleStart - static_cast<uint32_t>(last)), std::memory_order_relaxed);
    void* buffer = jack().portGetBuffer(port_, frames);
    const uint32_t count = jack().midiGetEventCount(buffer);
    if (count == 0 || !receiver_) return;
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event{};
        if (jack().midiEventGet(&event, buffer, i) != 0) continue;
        const uint32_t t = frameMs(cycleStart + event.time);
        MidiParser::Message m;
        for (size_t b = 0; b < event.size; ++b)
            if (parser_.feed(event.buffer[b], m)) receiver_->receive(m.status, m.data1, m.data2, t);
    }
}

} // namespace vantor
