#pragma once
#include <array>
#include <string>

#include "midi/midi_backend.h"
#include "midi/midi_parser.h"

struct _jack_client;
struct _jack_port;

namespace vantor {

// MIDI from JACK: a client ("Vantor MIDI") with one MIDI input port ("midi_in"); the devices are the
// MIDI output ports of the other clients, and opening one connects it to our port. Messages are
// parsed from the raw bytes in JACK's process callback and stamped with the time of their frame,
// moved onto the monotonic clock. The client is made when first needed and lives until destruction.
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

    // Our input port's full name, once the client exists ("Vantor MIDI:midi_in").
    std::string portName() const;

private:
    bool ensureClient();
    static int process(uint32_t frames, void* self);
    void processEvents(uint32_t frames);

    _jack_client* client_ = nullptr;
    _jack_port* port_ = nullptr;
    std::array<std::string, SLOTS> connected_;
    MidiParser parser_;  // JACK's process thread
};

} // namespace vantor
