#pragma once
#include <array>
#include <atomic>
#include <thread>

#include "midi/midi_backend.h"

struct _snd_seq;

namespace vantor {

// MIDI from the ALSA sequencer: the studio is a client named "Vantor" with one input port ("MIDI
// In", an application MIDI port others can connect to); the devices are the readable ports of the
// other clients, and opening one subscribes it to our port. A thread of our own waits for events and
// stamps each with the monotonic clock at arrival. Without a sequencer (/dev/snd/seq missing) the list
// is empty and every open fails.
class AlsaSequencerBackend final : public MidiBackend {
public:
    AlsaSequencerBackend() = default;
    ~AlsaSequencerBackend() override;

    const char* name() const override { return "ALSA sequencer"; }
    std::vector<std::string> devices() override;
    bool open(int32_t slot, int32_t index) override;
    bool start() override;
    void close(int32_t slot) override;
    bool isOpen(int32_t slot) const override;

private:
    struct Address {
        int client = -1;
        int port = -1;
    };
    bool ensureClient();
    std::vector<Address> listPorts(std::vector<std::string>* names);
    void run();
    void stopThread();

    _snd_seq* seq_ = nullptr;
    int port_ = -1;
    std::array<Address, SLOTS> connected_{};
    std::thread thread_;
    std::atomic<bool> running_{false};
};

} // namespace vantor
