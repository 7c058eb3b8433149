#pragma once
#include <cstdint>

namespace vantor {

// Virtual-key codes as the editing models take them: the values and names of the Windows key codes.
// Letters and digits of the main row have no names: they are their upper-case ASCII characters
// ('A'..'Z', '0'..'9'). The OEM codes name the key by the character it carries under the layout in
// use, as Windows assigns them (US: VK_OEM_COMMA is ',', VK_OEM_2 is '/', VK_OEM_5 is '\').
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_CLEAR = 0x0C;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;  // Alt
constexpr int32_t VK_PAUSE = 0x13;
constexpr int32_t VK_CAPITAL = 0x14;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_PRIOR = 0x21;  // Page Up
constexpr int32_t VK_NEXT = 0x22;   // Page Down
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_SNAPSHOT = 0x2C;
constexpr int32_t VK_INSERT = 0x2D;
constexpr int32_t VK_DELETE = 0x2E;
constexpr int32_t VK_LWIN = 0x5B;
constexpr int32_t VK_RWIN = 0x5C;
constexpr int32_t VK_APPS = 0x5D;
constexpr int32_t VK_NUMPAD0 = 0x60;  // VK_NUMPAD0 + d for keypad digit d
constexpr int32_t VK_NUMPAD1 = 0x61;
constexpr int32_t VK_NUMPAD2 = 0x62;
constexpr int32_t VK_NUMPAD3 = 0x63;
constexpr int32_t VK_NUMPAD4 = 0x64;
constexpr int32_t VK_NUMPAD5 = 0x65;
constexpr int32_t VK_NUMPAD6 = 0x66;
constexpr int32_t VK_NUMPAD7 = 0x67;
constexpr int32_t VK_NUMPAD8 = 0x68;
constexpr int32_t VK_NUMPAD9 = 0x69;
constexpr int32_t VK_MULTIPLY = 0x6A;  // keypad *
constexpr int32_t VK_ADD = 0x6B;       // keypad +
constexpr int32_t VK_SEPARATOR = 0x6C;
constexpr int32_t VK_SUBTRACT = 0x6D;  // keypad -
constexpr int32_t VK_DECIMAL = 0x6E;   // keypad . (or , on some layouts)
constexpr int32_t VK_DIVIDE = 0x6F;    // keypad /
constexpr int32_t VK_F1 = 0x70;        // VK_F1 + n - 1 for Fn, up to F24
constexpr int32_t VK_F2 = 0x71;
constexpr int32_t VK_F3 = 0x72;
constexpr int32_t VK_F4 = 0x73;
constexpr int32_t VK_F5 = 0x74;
constexpr int32_t VK_F6 = 0x75;
constexpr int32_t VK_F7 = 0x76;
constexpr int32_t VK_F8 = 0x77;
constexpr int32_t VK_F9 = 0x78;
constexpr int32_t VK_F10 = 0x79;
constexpr int32_t VK_F11 = 0x7A;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_F24 = 0x87;
constexpr int32_t VK_NUMLOCK = 0x90;
constexpr int32_t VK_SCROLL = 0x91;
constexpr int32_t VK_OEM_1 = 0xBA;       // US ';'
constexpr int32_t VK_OEM_PLUS = 0xBB;    // '=' / '+' on every layout
constexpr int32_t VK_OEM_COMMA = 0xBC;   // ','
constexpr int32_t VK_OEM_MINUS = 0xBD;   // '-'
constexpr int32_t VK_OEM_PERIOD = 0xBE;  // '.'
constexpr int32_t VK_OEM_2 = 0xBF;       // US '/'
constexpr int32_t VK_OEM_3 = 0xC0;       // US '`'
constexpr int32_t VK_OEM_4 = 0xDB;       // US '['
constexpr int32_t VK_OEM_5 = 0xDC;       // US '\'
constexpr int32_t VK_OEM_6 = 0xDD;       // US ']'
constexpr int32_t VK_OEM_7 = 0xDE;       // US '''
constexpr int32_t VK_OEM_8 = 0xDF;       // French '!'
constexpr int32_t VK_OEM_102 = 0xE2;     // the key between left Shift and Z on 102-key keyboards

} // namespace vantor
