#include "midi/midi_parser.h"

namespace vantor {

int32_t channelDataLength(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

namespace {
// Data bytes of the system common messages 0xF1..0xF6; SysEx (0xF0) runs until 0xF7.
int32_t commonDataLength(uint8_t status) {
    switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0;
    }
}
} // namespace

bool MidiParser::feed(uint8_t byte, Message& out) {
    if (byte >= 0xF8) {  // real time: delivered alone, nothing else disturbed
        out = Message{byte, 0, 0};
        return true;
    }
    if (byte >= 0x80) {
        have_ = 0;
        if (byte < 0xF0) {
            running_ = byte;
            skipping_ = false;
            return false;
        }
        running_ = 0;  // system common and SysEx cancel the running status
        if (byte == 0xF0) {
            skipping_ = true;
            skipLeft_ = -1;
        } else {
            skipLeft_ = commonDataLength(byte);
            skipping_ = skipLeft_ > 0;
        }
        return false;
    }
    if (skipping_) {
        if (skipLeft_ > 0 && --skipLeft_ == 0) skipping_ = false;
        return false;
    }
    if (running_ == 0) return false;
    data_[have_++] = byte;
    if (have_ < channelDataLength(running_)) return false;
    out = Message{running_, data_[0], have_ == 2 ? data_[1] : uint8_t(0)};
    have_ = 0;
    return true;
}

} // namespace vantor
