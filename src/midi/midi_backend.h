#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

// Where a back end hands its short messages: status byte, two data bytes (0 when the message has
// fewer) and the arrival time in milliseconds of the back end's clock (MidiBackend::nowMs). Called on
// the back end's own thread, one message at a time; must not block.
class MidiReceiver {
public:
    virtual ~MidiReceiver() = default;
    virtual void receive(uint8_t status, uint8_t data1, uint8_t data2, uint32_t timeMs) = 0;
};

// One source of MIDI input on this system. Devices are listed by name and opened by their index in
// that list; up to two are open at once (slot 0 the input device, slot 1 the sync device). Every
// operation runs on the user-interface thread.
class MidiBackend {
public:
    static constexpr int32_t SLOTS = 2;

    virtual ~MidiBackend() = default;
    virtual const char* name() const = 0;
    // The devices in list order; empty when the system offers none (or no such service runs).
    virtual std::vector<std::string> devices() = 0;
    // Opens device `index` into `slot`; false when it cannot be opened.
    virtual bool open(int32_t slot, int32_t index) = 0;
    // Starts delivery from every open slot; false when that failed.
    virtual bool start() = 0;
    virtual void close(int32_t slot) = 0;
    virtual bool isOpen(int32_t slot) const = 0;
    // The clock of the timestamps, in ms wrapping at 2^32: the monotonic clock unless the back end has
    // a better one. Any thread.
    virtual uint32_t nowMs() const;

    // Set before any slot opens.
    void setReceiver(MidiReceiver* receiver) { receiver_ = receiver; }

protected:
    MidiReceiver* receiver_ = nullptr;
};

// The back ends the settings can choose, by their stored number.
enum class MidiBackendKind : int32_t { AlsaSequencer = 0, JackMidi = 1 };
constexpr int32_t MIDI_BACKEND_COUNT = 2;

} // namespace vantor
