#pragma once
#include <cstdint>

namespace vantor {

// Values the note column gives its keys, besides the notes 0..28 above the octave's C.
constexpr int32_t KEY_VALUE_NONE = -1;
constexpr int32_t KEY_VALUE_CLEAR = -2;       // Delete
constexpr int32_t KEY_VALUE_PLAY_CELL = 123;  // 4
constexpr int32_t KEY_VALUE_PLAY_LINE = 124;  // 8

enum KeyboardLayout : int32_t { KEYBOARD_STANDARD = 0, KEYBOARD_FRENCH = 1, KEYBOARD_GERMAN = 2 };

// The value of a virtual key in the note column under a keyboard layout (`keyboardMode`): a note
// 0..28, NOTE_OFF, NOTE_TWEAK (NOTE_TWEAK_EFFECT with Shift), a play key, KEY_VALUE_CLEAR, or
// KEY_VALUE_NONE. A layout out of range counts as Standard.
int32_t noteKeyValue(int32_t key, int32_t layout, bool shift);

// The digit 0..15 a key gives in a hexadecimal column (main-row and keypad digits, A..F), or -1.
int32_t hexKeyDigit(int32_t key);

} // namespace vantor
