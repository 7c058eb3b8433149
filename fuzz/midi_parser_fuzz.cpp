// The MIDI byte parser over arbitrary bytes: every message it delivers is well formed, and no SysEx
// or system common message gets through.
#include <cstdint>
#include <cstdlib>

#include "midi/midi_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::MidiParser parser;
    vantor::MidiParser::Message m;
    for (size_t i = 0; i < size; ++i) {
        if (!parser.feed(data[i], m)) continue;
        if (m.status < 0x80 || m.data1 >= 0x80 || m.data2 >= 0x80) std::abort();
        if (m.status >= 0xF0 && m.status < 0xF8) std::abort();
        if (m.status >= 0xF8 && (m.data1 != 0 || m.data2 != 0 || m.status != data[i])) std::abort();
        if (m.status < 0xF0 && vantor::channelDataLength(m.status) == 1 && m.data2 != 0) std::abort();
    }
    return 0;
}
