/*
 * Finds the code for a key press by a fixed series of tests in which the first match wins: keypad,
 * number-row position, the extra key beside left Shift, letters, function keys, named keys, digits
 * without a scan code, and last the OEM table of the layout. The order matters, since one Qt key
 * can stand for different physical keys. No state is kept between calls, so the result depends on
 * the arguments alone.
 */
#include "ui/keyboard/virtual_key_translator.h"

#include <QKeyEvent>
#include <array>

#include "editor/virtual_keys.h"

namespace vantor {
namespace {

constexpr quint32 NUMBER_ROW_FIRST = 10;  // X keycode of '1'; '0' is 19
constexpr quint32 NUMBER_ROW_LAST = 19;
constexpr quint32 KEY_102ND = 94;  // between left Shift and Z

struct CharacterKey {
    int key;  // the Qt key a character gives (upper case for letters)
    int32_t virtualKey;
};

// The OEM keys of each layout by the characters they carry, unshifted and shifted.
constexpr CharacterKey STANDARD_OEM[] = {
    {Qt::Key_Semicolon, VK_OEM_1},  {Qt::Key_Colon, VK_OEM_1},         {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},    {Qt::Key_Comma, VK_OEM_COMMA},     {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},  {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},       {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},  {Qt::Key_AsciiTilde, VK_OEM_3},    {Qt::Key_Dead_Grave, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},        {Qt::Key_BracketRight, VK_OEM_6},  {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},      {Qt::Key_Dead_Acute, VK_OEM_7},
};

// The layouts need tables of their own because one character sits on different keys: a semicolon
// is VK_OEM_PERIOD here, VK_OEM_1 in the standard table and VK_OEM_COMMA in the German one.
constexpr CharacterKey FRENCH_OEM[] = {
    {Qt::Key_Comma, VK_OEM_COMMA},    {Qt::Key_Question, VK_OEM_COMMA},  {Qt::Key_Semicolon, VK_OEM_PERIOD},
    {Qt::Key_Period, VK_OEM_PERIOD},  {Qt::Key_Colon, VK_OEM_2},         {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Exclam, VK_OEM_8},       {Qt::Key_section, VK_OEM_8},       {Qt::Key_Dollar, VK_OEM_1},
    {Qt::Key_sterling, VK_OEM_1},     {Qt::Key_Equal, VK_OEM_PLUS},      {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Ugrave, VK_OEM_3},       {Qt::Key_Percent, VK_OEM_3},       {Qt::Key_ParenRight, VK_OEM_4},
    {Qt::Key_degree, VK_OEM_4},       {Qt::Key_Asterisk, VK_OEM_5},      {Qt::Key_mu, VK_OEM_5},
    {Qt::Key_Dead_Circumflex, VK_OEM_6}, {Qt::Key_Dead_Diaeresis, VK_OEM_6}, {Qt::Key_AsciiCircum, VK_OEM_6},
    {Qt::Key_twosuperior, VK_OEM_7},  {Qt::Key_Less, VK_OEM_102},        {Qt::Key_Greater, VK_OEM_102},
};

// The circumflex is listed as a dead key and as a plain character, since Qt reports one or the
// other depending on the keymap. An umlaut needs one row, as its Qt key is the same with and
// without Shift.
constexpr CharacterKey GERMAN_OEM[] = {
    {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Semicolon, VK_OEM_COMMA},   {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Colon, VK_OEM_PERIOD},  {Qt::Key_Minus, VK_OEM_MINUS},       {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_NumberSign, VK_OEM_2},  {Qt::Key_Apostrophe, VK_OEM_2},      {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Asterisk, VK_OEM_PLUS}, {Qt::Key_Udiaeresis, VK_OEM_1},      {Qt::Key_Odiaeresis, VK_OEM_3},
    {Qt::Key_Adiaeresis, VK_OEM_7},  {Qt::Key_ssharp, VK_OEM_4},          {Qt::Key_Question, VK_OEM_4},
    {Qt::Key_Dead_Circumflex, VK_OEM_5}, {Qt::Key_AsciiCircum, VK_OEM_5}, {Qt::Key_degree, VK_OEM_5},
    {Qt::Key_Dead_Acute, VK_OEM_6},  {Qt::Key_Dead_Grave, VK_OEM_6},      {Qt::Key_Less, VK_OEM_102},
    {Qt::Key_Greater, VK_OEM_102},
};

constexpr CharacterKey KEYPAD[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Slash, VK_DIVIDE},      {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Enter, VK_RETURN},
};

// Keys that carry no character, on the main keyboard and on the keypad with NumLock off.
constexpr CharacterKey NAMED[] = {
    {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Clear, VK_CLEAR},     {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},         {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},       {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_Shift, VK_SHIFT},     {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},        {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Space, VK_SPACE},   {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Super_L, VK_LWIN},    {Qt::Key_Super_R, VK_RWIN},
};

template <size_t N>
int32_t lookUp(const CharacterKey (&table)[N], int key) {
    for (const CharacterKey& entry : table)
        if (entry.key == key) return entry.virtualKey;
    // No row holds 0, so callers can test the result as a condition and go on to the next table.
    return 0;
}

int32_t oemKey(int key, int32_t keyboardMode) {
    switch (keyboardMode) {
    case 1: return lookUp(FRENCH_OEM, key);
    case 2: return lookUp(GERMAN_OEM, key);
    default: return lookUp(STANDARD_OEM, key);
    }
}

} // namespace

int32_t virtualKeyFor(const QtKeyPress& press, int32_t keyboardMode) {
    const int key = press.key;
    // Comes first because keypad keys share Qt keys with the main keyboard: keypad 5 arrives as
    // Key_5 and must give VK_NUMPAD0 + 5, not '5'. This branch returns in each case, so a keypad
    // key in neither table gives 0 and does not reach the OEM tables.
    if (press.modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
        if (const int32_t vk = lookUp(KEYPAD, key)) return vk;
        return lookUp(NAMED, key);  // NumLock off: Home, Up, ... Insert, Delete
    }
    // Position decides here because the character changes with Shift and layout: Shift+1 on a US
    // keyboard arrives as Key_Exclam, yet keycode 10 still gives '1'.
    if (press.nativeScanCode >= NUMBER_ROW_FIRST && press.nativeScanCode <= NUMBER_ROW_LAST) {
        const quint32 position = press.nativeScanCode - NUMBER_ROW_FIRST;  // '1'..'9', then '0'
        // Keycode 11 is position 1 and gives '2'; position 9 needs its own case, as '1' + 9 would
        // be ':'.
        return position == 9 ? '0' : static_cast<int32_t>('1' + position);
    }
    // Must precede the OEM lookup, where the standard table would take this key's '<' for
    // VK_OEM_COMMA.
    if (press.nativeScanCode == KEY_102ND) return VK_OEM_102;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    if (const int32_t vk = lookUp(NAMED, key)) return vk;
    if (press.nativeScanCode == 0 && key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    return oemKey(key, keyboardMode);
}

// Shift and Ctrl travel beside the code and do not change it: Shift+Tab arrives as Key_Backtab and
// gives VK_TAB with shift set. Alt and Meta are not passed on in the stroke.
VirtualKeyStroke virtualKeyStroke(const QKeyEvent& event, int32_t keyboardMode) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    VirtualKeyStroke stroke;
    stroke.virtualKey = virtualKeyFor({event.key(), event.nativeScanCode(), modifiers}, keyboardMode);
    stroke.shift = modifiers & Qt::ShiftModifier;
    stroke.ctrl = modifiers & Qt::ControlModifier;
    return stroke;
}

} // namespace vantor
