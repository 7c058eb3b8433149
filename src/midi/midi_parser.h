#pragma once
#include <cstddef>
#include <cstdint>

namespace vantor {

// Turns a raw MIDI byte stream into complete short messages. Running status is followed; real-time
// bytes (0xF8..0xFF) come out at once, even in the middle of another message, which they leave
// intact; SysEx and system common messages are consumed and never delivered; a message cut short by
// a new status byte is discarded, and data bytes without a status are skipped. Every delivered message
// has a status byte >= 0x80 and data bytes < 0x80. Constant work per byte, no allocation.
class MidiParser {
public:
    struct Message {
        uint8_t status = 0;
        uint8_t data1 = 0;
        uint8_t data2 = 0;
    };

    // Feeds one byte; true when it completed a message, which is then in `out`.
    bool feed(uint8_t byte, Message& out);
    // Forgets any partial message and the running status.
    void reset() { *this = MidiParser(); }

private:
    uint8_t running_ = 0;  // channel status in force, 0 none
    uint8_t data_[2] = {};
    int32_t have_ = 0;     // data bytes gathered for running_
    bool skipping_ = false;  // inside SysEx or a system common message we do not deliver
    int32_t skipLeft_ = 0;   // data bytes still to skip for a system common message, -1 until 0xF7
};

// Data bytes a channel message with this status carries (1 or 2).
int32_t channelDataLength(uint8_t status);

} // namespace vantor
