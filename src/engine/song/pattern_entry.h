#pragma once
#include <cstdint>

#include "engine/system/relaxed.h"

namespace vantor {

constexpr uint8_t NOTE_OFF = 120;
constexpr uint8_t NOTE_TWEAK = 121;
constexpr uint8_t NOTE_TWEAK_EFFECT = 122;
constexpr uint8_t NOTE_EMPTY = 255;
constexpr uint8_t NO_INSTRUMENT = 255;
constexpr uint8_t NO_MACHINE = 255;
constexpr uint8_t NOTE_MAX = 119;  // B-9

// Commands that the Player executes itself.
constexpr uint8_t CMD_SET_BPM = 0xFF;
constexpr uint8_t CMD_SET_TPB = 0xFE;
constexpr uint8_t CMD_WIRE_VOLUME = 0xFC;
constexpr uint8_t CMD_SET_PAN = 0xF8;

// One cell of a pattern: five unsigned bytes in file order.
struct PatternEntry {
    uint8_t note = NOTE_EMPTY;
    uint8_t instrument = NO_INSTRUMENT;
    uint8_t machine = NO_MACHINE;
    uint8_t command = 0;
    uint8_t parameter = 0;

    bool isEmpty() const {
        return note == NOTE_EMPTY && instrument == NO_INSTRUMENT && machine == NO_MACHINE && command == 0 &&
               parameter == 0;
    }
    friend bool operator==(const PatternEntry&, const PatternEntry&) = default;
    // The MIDI velocity a note of this cell plays with on a plug-in instrument: the parameter byte
    // halved under command 0x0C, else 127.
    uint8_t noteVelocity() const { return command == 0x0C ? static_cast<uint8_t>(parameter / 2) : uint8_t(127); }
};
static_assert(sizeof(PatternEntry) == 5, "a cell is five bytes in memory and on disk");

// A cell of a pattern that may be playing, read or written field by field: the audio thread sees each
// field's old or new value (a cell typed into while it plays may mix old and new fields).
inline PatternEntry loadRelaxed(const PatternEntry& cell) noexcept {
    return {loadRelaxed(cell.note), loadRelaxed(cell.instrument), loadRelaxed(cell.machine), loadRelaxed(cell.command),
            loadRelaxed(cell.parameter)};
}
inline void storeRelaxed(PatternEntry& cell, const PatternEntry& value) noexcept {
    storeRelaxed(cell.note, value.note);
    storeRelaxed(cell.instrument, value.instrument);
    storeRelaxed(cell.machine, value.machine);
    storeRelaxed(cell.command, value.command);
    storeRelaxed(cell.parameter, value.parameter);
}

} // namespace vantor
