/*
 * Translates virtual-key codes into note column values and hexadecimal digits. noteKeyValue first
 * settles the keys that mean the same under every layout, then searches NOTE_KEYS in the column of
 * the given layout. The results are relative: the caller adds the octave to a note.
 */
#include "editor/pattern/note_keys.h"

#include "editor/virtual_keys.h"
#include "engine/song/pattern_entry.h"

namespace vantor {

namespace {
// Equal to KEY_VALUE_NONE, so a key without a note in one layout gives the same result as a key
// missing from the table.
constexpr int8_t NONE = -1;

// The layout number indexes value directly, so its order must stay that of the KeyboardLayout
// enum.
struct NoteKey {
    int32_t key;
    int8_t value[3];  // Standard, French, German
};

// The note keys: two piano rows, the lower from Z, the upper from Q, an octave apart. The French
// and German layouts move the keys whose letters swap places on those keyboards.
constexpr NoteKey NOTE_KEYS[] = {
    {'Z', {0, 14, 21}},         {'S', {1, 1, 1}},         {'X', {2, 2, 2}},
    {'D', {3, 3, 3}},           {'C', {4, 4, 4}},         {'V', {5, 5, 5}},
    {'G', {6, 6, 6}},           {'B', {7, 7, 7}},         {'H', {8, 8, 8}},
    {'N', {9, 9, 9}},           {'J', {10, 10, 10}},      {'M', {11, 15, 11}},
    {VK_OEM_COMMA, {12, 11, 12}}, {'L', {13, 13, 13}},    {VK_OEM_PERIOD, {14, 12, 14}},
    {VK_OEM_2, {NONE, 14, NONE}}, {VK_OEM_8, {NONE, 16, NONE}},
    {'Q', {12, NONE, 12}},      {'A', {NONE, 12, NONE}},  {'2', {13, 13, 13}},
    {'W', {14, 0, 14}},         {'3', {15, 15, 15}},      {'E', {16, 16, 16}},
    {'R', {17, 17, 17}},        {'5', {18, 18, 18}},      {'T', {19, 19, 19}},
    {'6', {20, 20, 20}},        {'Y', {21, 21, 0}},       {'7', {22, 22, 22}},
    {'U', {23, 23, 23}},        {'I', {24, 24, 24}},      {'9', {25, 25, 25}},
    {'O', {26, 26, 26}},        {'0', {27, 27, 27}},      {'P', {28, 28, 28}},
};
} // namespace

// The key Z gives 0 under Standard, 14 under French and 21 under German, where Y gives 0 instead.
// The keys 1, 4 and 8 never reach the table, so a note entry for them there would have no effect.
int32_t noteKeyValue(int32_t key, int32_t layout, bool shift) {
    switch (key) {
    case '1': return NOTE_OFF;
    case VK_OEM_5: return shift ? NOTE_TWEAK_EFFECT : NOTE_TWEAK;
    case '4': return KEY_VALUE_PLAY_CELL;
    case '8': return KEY_VALUE_PLAY_LINE;
    case VK_DELETE: return KEY_VALUE_CLEAR;
    default: break;
    }
    const int32_t column = layout >= KEYBOARD_STANDARD && layout <= KEYBOARD_GERMAN ? layout : KEYBOARD_STANDARD;
    for (const NoteKey& k : NOTE_KEYS)
        if (k.key == key) return k.value[column];
    return KEY_VALUE_NONE;
}

// Virtual-key codes of main-row digits and letters equal their ASCII capitals, so C gives 67 - 65
// + 10 = 12.
int32_t hexKeyDigit(int32_t key) {
    if (key >= '0' && key <= '9') return key - '0';
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return key - VK_NUMPAD0;
    if (key >= 'A' && key <= 'F') return key - 'A' + 10;
    return -1;
}

} // namespace vantor
