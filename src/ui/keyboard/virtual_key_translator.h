#pragma once
#include <QString>
#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace vantor {

// A key press as the editing models take it: a Windows virtual-key code (0 for a key without one)
// with the state of Shift and Ctrl.
struct VirtualKeyStroke {
    int32_t virtualKey = 0;
    bool shift = false;
    bool ctrl = false;
};

// What Qt says of one key press.
struct QtKeyPress {
    int key = 0;                 // Qt::Key
    quint32 nativeScanCode = 0;  // the X keycode on xcb and Wayland; 0 from synthetic events
    Qt::KeyboardModifiers modifiers;
};

// Translates Qt key presses into the virtual-key codes Windows gives under the chosen keyboard
// layout (`keyboardMode`: 0 Standard, 1 French, 2 German): letters by the character the key carries,
// the number row by position (X keycodes 10..19; Key_0..Key_9 when there is no scan code), keypad
// keys by Qt's keypad flag, and the OEM keys by the character they carry on that layout, shifted or
// not, so that Shift with a key gives the same code as the key alone.
int32_t virtualKeyFor(const QtKeyPress& press, int32_t keyboardMode);
VirtualKeyStroke virtualKeyStroke(const QKeyEvent& event, int32_t keyboardMode);

} // namespace vantor
