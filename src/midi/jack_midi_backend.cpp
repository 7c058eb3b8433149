#include "midi/jack_midi_backend.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <algorithm>

#include "midi/midi_clock.h"

namespace vantor {

JackMidiBackend::~JackMidiBackend() {
    if (client_) {
        jack_deactivate(client_);
        jack_client_close(client_);
    }
}

bool JackMidiBackend::ensureClient() {
    if (client_) return true;
    jack_status_t status{};
    jack_client_t* client = jack_client_open("Vantor MIDI", JackNoStartServer, &status);
    if (!client) return false;
    port_ = jack_port_register(client, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    rate_ = std::max<uint32_t>(1, jack_get_sample_rate(client));
    lastFrame_ = jack_frame_time(client);
    client_ = client;  // before activation: the process callback reads it
    if (!port_ || jack_set_process_callback(client, &JackMidiBackend::process, this) != 0 ||
        jack_activate(client) != 0) {
        jack_client_close(client);
        client_ = nullptr;
        port_ = nullptr;
        return false;
    }
    return true;
}

uint32_t JackMidiBackend::frameMs(uint32_t frame) const {
    const uint64_t last = lastFrame_.load(std::memory_order_relaxed);
    const int64_t unwrapped = static_cast<int64_t>(last) + static_cast<int32_t>(frame - static_cast<uint32_t>(last));
    return static_cast<uint32_t>(static_cast<uint64_t>(std::max<int64_t>(0, unwrapped)) * 1000 / rate_);
}

uint32_t JackMidiBackend::nowMs() const { return client_ ? frameMs(jack_frame_time(client_)) : monotonicMs(); }

std::string JackMidiBackend::portName() const { return port_ ? jack_port_name(port_) : std::string(); }

std::vector<std::string> JackMidiBackend::devices() {
    std::vector<std::string> names;
    if (!ensureClient()) return names;
    const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    if (!ports) return names;
    for (const char** p = ports; *p; ++p)
        if (!jack_port_is_mine(client_, jack_port_by_name(client_, *p))) names.emplace_back(*p);
    jack_free(ports);
    return names;
}

bool JackMidiBackend::open(int32_t slot, int32_t index) {
    if (slot < 0 || slot >= SLOTS || isOpen(slot)) return false;
    const std::vector<std::string> ports = devices();
    if (index < 0 || static_cast<size_t>(index) >= ports.size()) return false;
    const std::string& source = ports[static_cast<size_t>(index)];
    const int err = jack_connect(client_, source.c_str(), jack_port_name(port_));
    if (err != 0 && err != EEXIST) return false;
    connected_[static_cast<size_t>(slot)] = source;
    return true;
}

void JackMidiBackend::close(int32_t slot) {
    if (!isOpen(slot)) return;
    std::string& source = connected_[static_cast<size_t>(slot)];
    if (connected_[static_cast<size_t>(1 - slot)] != source)
        jack_disconnect(client_, source.c_str(), jack_port_name(port_));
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
    const jack_nframes_t cycleStart = jack_last_frame_time(client_);
    const uint64_t last = lastFrame_.load(std::memory_order_relaxed);
    lastFrame_.store(last + static_cast<uint32_t>(cycleStart - static_cast<uint32_t>(last)), std::memory_order_relaxed);
    void* buffer = jack_port_get_buffer(port_, frames);
    const uint32_t count = jack_midi_get_event_count(buffer);
    if (count == 0 || !receiver_) return;
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event{};
        if (jack_midi_event_get(&event, buffer, i) != 0) continue;
        const uint32_t t = frameMs(cycleStart + event.time);
        MidiParser::Message m;
        for (size_t b = 0; b < event.size; ++b)
            if (parser_.feed(event.buffer[b], m)) receiver_->receive(m.status, m.data1, m.data2, t);
    }
}

} // namespace vantor
