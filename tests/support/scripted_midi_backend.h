#pragma once
#include <string>
#include <vector>

#include "midi/midi_backend.h"

namespace vantor::test {

// An in-process MIDI back end: named devices that open unless listed as failing, and `send`, which
// delivers a message with a chosen timestamp as a real back end's thread would.
class ScriptedMidiBackend final : public MidiBackend {
public:
    explicit ScriptedMidiBackend(std::vector<std::string> names = {"Keys", "Clock"}) : names_(std::move(names)) {}

    const char* name() const override { return "scripted"; }
    std::vector<std::string> devices() override { return names_; }
    bool open(int32_t slot, int32_t index) override {
        ++opens;
        if (index < 0 || index >= static_cast<int32_t>(names_.size()) || index == failing) return false;
        open_[slot] = true;
        return true;
    }
    bool start() override {
        ++starts;
        return true;
    }
    void close(int32_t slot) override { open_[slot] = false; }
    bool isOpen(int32_t slot) const override { return open_[slot]; }

    void send(uint8_t status, uint8_t data1, uint8_t data2, uint32_t timeMs) {
        receiver_->receive(status, data1, data2, timeMs);
    }

    int32_t failing = -1;  // the device index whose open fails
    int32_t opens = 0;
    int32_t starts = 0;

private:
    std::vector<std::string> names_;
    bool open_[SLOTS] = {};
};

} // namespace vantor::test
