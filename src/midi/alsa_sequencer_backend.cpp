/*
 * Receives MIDI through one ALSA sequencer port and hands it to the receiver as raw status and
 * data bytes. Listing or opening ports creates the client on first use; open subscribes a slot to
 * a source port, and start launches one thread that serves all slots. That thread polls for
 * events, translates the supported types and drops the rest. Closing the last slot ends the thread
 * but keeps the client for later use.
 */
#include "midi/alsa_sequencer_backend.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include "midi/midi_clock.h"

namespace vantor {

namespace {
constexpr unsigned READABLE = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr int WAIT_MS = 100;  // how long the thread waits before it looks at its run flag again

// MIDI data bytes hold 7 bits, so values outside 0..127 are limited: 200 becomes 127, not a byte
// with the status bit set.
uint8_t dataByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 127 ? 127 : value); }
} // namespace

AlsaSequencerBackend::~AlsaSequencerBackend() {
    // The thread uses the sequencer handle, so it must have ended before the handle is closed.
    stopThread();
    if (seq_) snd_seq_close(seq_);
}

bool AlsaSequencerBackend::ensureClient() {
    if (seq_) return true;
    // Kept in a local until the port exists, so a failure leaves seq_ null and the next call tries
    // again.
    snd_seq_t* seq = nullptr;
    // Non-blocking mode lets the read loop in run end when the queue is empty, so the thread gets
    // back to its run flag.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return false;
    snd_seq_set_client_name(seq, "Vantor");
    const int port = snd_seq_create_simple_port(seq, "MIDI In", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) {
        snd_seq_close(seq);
        return false;
    }
    seq_ = seq;
    port_ = port;
    return true;
}

// Addresses and names are added in the same order, so a position in the devices list is the index
// that open expects.
std::vector<AlsaSequencerBackend::Address> AlsaSequencerBackend::listPorts(std::vector<std::string>* names) {
    std::vector<Address> found;
    if (!ensureClient()) return found;
    const int self = snd_seq_client_id(seq_);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // A query returns the next higher id, so −1 starts before the first client; the port query
    // below does the same for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq_, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq_, port) >= 0) {
            // Both bits are required: the port must be readable and must also allow subscriptions.
            if ((snd_seq_port_info_get_capability(port) & READABLE) != READABLE) continue;
            if (snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_NO_EXPORT) continue;
            found.push_back({id, snd_seq_port_info_get_port(port)});
            if (names)
                names->push_back(std::string(snd_seq_client_info_get_name(client)) + ": " +
                                 snd_seq_port_info_get_name(port));
        }
    }
    return found;
}

std::vector<std::string> AlsaSequencerBackend::devices() {
    std::vector<std::string> names;
    listPorts(&names);
    return names;
}

bool AlsaSequencerBackend::open(int32_t slot, int32_t index) {
    if (slot < 0 || slot >= SLOTS || isOpen(slot)) return false;
    // The ports are listed afresh, so the index applies to the ports present now, not to those of
    // an earlier devices call.
    const std::vector<Address> ports = listPorts(nullptr);
    if (index < 0 || static_cast<size_t>(index) >= ports.size()) return false;
    const Address a = ports[static_cast<size_t>(index)];
    if (snd_seq_connect_from(seq_, port_, a.client, a.port) < 0) return false;
    connected_[static_cast<size_t>(slot)] = a;
    return true;
}

bool AlsaSequencerBackend::start() {
    if (!seq_) return false;
    // The exchange makes a repeated start harmless: only the call that finds the flag false
    // creates a thread.
    if (!running_.exchange(true)) thread_ = std::thread([this] { run(); });
    return true;
}

void AlsaSequencerBackend::close(int32_t slot) {
    if (!isOpen(slot)) return;
    Address& a = connected_[static_cast<size_t>(slot)];
    // Copied before the slot is reset, as the comparison needs both addresses.
    const Address other = connected_[static_cast<size_t>(1 - slot)];
    // Both slots may name one port; the subscription stays while the other still uses it.
    if (other.client != a.client || other.port != a.port) snd_seq_disconnect_from(seq_, port_, a.client, a.port);
    a = Address{};
    if (!isOpen(0) && !isOpen(1)) stopThread();
}

bool AlsaSequencerBackend::isOpen(int32_t slot) const {
    // A non-negative client number marks a slot as in use; there is no separate flag.
    return slot >= 0 && slot < SLOTS && connected_[static_cast<size_t>(slot)].client >= 0;
}

// Waits for the thread to notice the flag, which can take up to one poll timeout. It must not run
// on the MIDI thread itself, for instance from within receive, because a thread cannot join
// itself.
void AlsaSequencerBackend::stopThread() {
    if (!running_.exchange(false)) return;
    if (thread_.joinable()) thread_.join();
}

void AlsaSequencerBackend::run() {
    const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
    std::vector<pollfd> fds(static_cast<size_t>(count > 0 ? count : 1));
    snd_seq_poll_descriptors(seq_, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
    while (running_.load(std::memory_order_relaxed)) {
        if (poll(fds.data(), fds.size(), WAIT_MS) <= 0) continue;
        snd_seq_event_t* ev = nullptr;
        // Takes every queued event before polling again; a negative result ends the loop.
        while (snd_seq_event_input(seq_, &ev) >= 0 && ev) {
            // The time is that of reading the event here, not a timestamp from ALSA.
            const uint32_t t = monotonicMs();
            // Without a receiver the event is still consumed, so the queue does not fill up.
            if (!receiver_) continue;
            // Both references view the same union; each case reads just the one that belongs to
            // its event type.
            const snd_seq_ev_note_t& note = ev->data.note;
            const snd_seq_ev_ctrl_t& control = ev->data.control;
            // The channel fills the low four bits of the status byte: a note-on for channel 3
            // becomes 0x93.
            const auto channelOf = [](unsigned char c) { return static_cast<uint8_t>(c & 0x0F); };
            switch (ev->type) {
            case SND_SEQ_EVENT_NOTEON:
                receiver_->receive(0x90 | channelOf(note.channel), dataByte(note.note), dataByte(note.velocity), t);
                break;
            case SND_SEQ_EVENT_NOTEOFF:
                receiver_->receive(0x80 | channelOf(note.channel), dataByte(note.note), dataByte(note.velocity), t);
                break;
            case SND_SEQ_EVENT_CONTROLLER:
                receiver_->receive(0xB0 | channelOf(control.channel), dataByte(static_cast<int>(control.param)),
                                   dataByte(control.value), t);
                break;
            case SND_SEQ_EVENT_PGMCHANGE:
                // A program change has a single data byte, so the second is passed as 0.
                receiver_->receive(0xC0 | channelOf(control.channel), dataByte(control.value), 0, t);
                break;
            case SND_SEQ_EVENT_CLOCK: receiver_->receive(0xF8, 0, 0, t); break;
            case SND_SEQ_EVENT_START: receiver_->receive(0xFA, 0, 0, t); break;
            case SND_SEQ_EVENT_STOP: receiver_->receive(0xFC, 0, 0, t); break;
            default: break;
            }
        }
    }
}

} // namespace vantor
