/*
 * Converts single pattern cell bytes to the short texts drawn in the pattern editor.
 */
#include "editor/note_text.h"

#include "engine/song/pattern_entry.h"

namespace vantor {

std::string noteText(uint8_t note) {
    static constexpr const char* NAMES[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                              "F#", "G-", "G#", "A-", "A#", "B-"};
    // Note 61 gives 61 % 12 = 1 and 61 / 12 = 5, so "C#5". Below 120 the octave is at most 9,
    // which keeps it one digit.
    if (note < 120) return std::string(NAMES[note % 12]) + static_cast<char>('0' + note / 12);
    switch (note) {
    case NOTE_OFF: return "off";
    case NOTE_TWEAK: return "twk";
    case NOTE_TWEAK_EFFECT: return "twf";
    case NOTE_EMPTY: return "---";
    default: return {};
    }
}

std::string hexByteText(uint8_t value, bool dotsWhenEmpty) {
    // Without the flag 255 is an ordinary value and reads "FF".
    if (dotsWhenEmpty && value == 255) return "..";
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // High digit first: 171 is 10 * 16 + 11 and reads "AB".
    return {DIGITS[value >> 4], DIGITS[value & 15]};
}

} // namespace vantor
