#pragma once
#include <array>
#include <atomic>
#include <string>

#include "midi/midi_backend.h"
#include "midi/midi_parser.h"

struct _jack_client;
struct _jack_port;

namespace vantor {

// MIDI from JACK: a client ("Vantor MIDI") with one MIDI input port ("midi_in"); the devices are the
// MIDI output ports of the other clients, and opening one connects it to our port. Messages are
// parsed from the raw bytes in JACK's process callback and stamped with their frame on the server's
// frame clock, in ms: the clock JACK Output's positions count on, so MIDI and audio never drift apart.
// The client is made when first needed and lives until destruction.
class JackMidiBackend final : public MidiBackend {
public:
    JackMidiBackend() = default;
    ~JackMidiBackend() override;

    const char* name() const override { return "JACK MIDI"; }
    std::vector<std::string> devices() override;
    bool open(int32_t slot, int32_t index) override;
    bool start() override { return client_ != nullptr; }
    void close(int32_t slot) override;
    bool isOpen(int32_t slot) const override;
    // The server's frame clock in ms; the monotonic clock while there is no client.
    uint32_t nowMs() const override;

    // Our input port's full name, once the client exists ("Vantor MIDI:midi_in").
    std::string portName() const;

private:
    bool ensureClient();
    static int process(uint32_t frames, void* self);
    void processEvents(uint32_t frames);
    // A frame of the server's 32-bit clock as ms of its unwrapped count.
    uint32_t frameMs(uint32_t frame) const;

    _jack_client* client_ = nullptr;
    _jack_port* port_ = nullptr;
    std::array<std::string, SLOTS> connected_;
    MidiParser parser_;  // JACK's process thread
    uint32_t rate_ = 44100;
    std::atomic<uint64_t> lastFrame_{0};  // unwrapped frame at the last cycle start
};

} // namespace vantor
