#include <gtest/gtest.h>

#include <QKeyEvent>

#include "editor/virtual_keys.h"
#include "ui/keyboard/virtual_key_translator.h"

using namespace vantor;

namespace {
constexpr int STANDARD = 0, FRENCH = 1, GERMAN = 2;
constexpr auto NONE = Qt::NoModifier;
constexpr auto SHIFT = Qt::ShiftModifier;
constexpr auto KEYPAD = Qt::KeypadModifier;
} // namespace

TEST(VirtualKeyTranslator, KeysGiveTheCodesOfTheChosenLayout) {
    const struct { int key; quint32 scan; Qt::KeyboardModifiers mods; int mode; int32_t vk; } cases[] = {
        // Letters by the character they carry, also with Shift and Ctrl.
        {Qt::Key_Q, 24, NONE, STANDARD, 'Q'},
        {Qt::Key_A, 24, NONE, FRENCH, 'A'},      // AZERTY: the key left of Z carries A
        {Qt::Key_Z, 29, NONE, GERMAN, 'Z'},      // QWERTZ: Z sits where US has Y
        {Qt::Key_M, 58, SHIFT, STANDARD, 'M'},
        {Qt::Key_C, 54, Qt::ControlModifier, STANDARD, 'C'},
        // The number row by position, whatever the layout puts on it.
        {Qt::Key_1, 10, NONE, STANDARD, '1'},
        {Qt::Key_Exclam, 10, SHIFT, STANDARD, '1'},
        {Qt::Key_Ampersand, 10, NONE, FRENCH, '1'},
        {Qt::Key_Minus, 15, NONE, FRENCH, '6'},
        {Qt::Key_Agrave, 19, NONE, FRENCH, '0'},
        {Qt::Key_7, 0, NONE, STANDARD, '7'},      // no scan code: by the digit
        // The keypad by Qt's keypad flag.
        {Qt::Key_7, 79, KEYPAD, STANDARD, VK_NUMPAD7},
        {Qt::Key_Asterisk, 63, KEYPAD, FRENCH, VK_MULTIPLY},
        {Qt::Key_Plus, 86, KEYPAD, STANDARD, VK_ADD},
        {Qt::Key_Minus, 82, KEYPAD, STANDARD, VK_SUBTRACT},
        {Qt::Key_Slash, 106, KEYPAD, STANDARD, VK_DIVIDE},
        {Qt::Key_Comma, 91, KEYPAD, GERMAN, VK_DECIMAL},
        {Qt::Key_Enter, 104, KEYPAD, STANDARD, VK_RETURN},
        {Qt::Key_Home, 79, KEYPAD, STANDARD, VK_HOME},  // NumLock off
        // OEM keys by the character they carry on the chosen layout, shifted or not.
        {Qt::Key_Comma, 59, NONE, STANDARD, VK_OEM_COMMA},
        {Qt::Key_Less, 59, SHIFT, STANDARD, VK_OEM_COMMA},
        {Qt::Key_Period, 60, NONE, STANDARD, VK_OEM_PERIOD},
        {Qt::Key_Slash, 61, NONE, STANDARD, VK_OEM_2},
        {Qt::Key_Backslash, 51, NONE, STANDARD, VK_OEM_5},
        {Qt::Key_Bar, 51, SHIFT, STANDARD, VK_OEM_5},
        {Qt::Key_Comma, 58, NONE, FRENCH, VK_OEM_COMMA},
        {Qt::Key_Semicolon, 59, NONE, FRENCH, VK_OEM_PERIOD},
        {Qt::Key_Period, 59, SHIFT, FRENCH, VK_OEM_PERIOD},
        {Qt::Key_Colon, 60, NONE, FRENCH, VK_OEM_2},
        {Qt::Key_Exclam, 61, NONE, FRENCH, VK_OEM_8},
        {Qt::Key_Asterisk, 51, NONE, FRENCH, VK_OEM_5},
        {Qt::Key_NumberSign, 51, NONE, GERMAN, VK_OEM_2},
        {Qt::Key_Dead_Circumflex, 49, NONE, GERMAN, VK_OEM_5},
        {Qt::Key_Udiaeresis, 34, NONE, GERMAN, VK_OEM_1},
        {Qt::Key_Semicolon, 59, SHIFT, GERMAN, VK_OEM_COMMA},
        {Qt::Key_Less, 94, NONE, GERMAN, VK_OEM_102},
        {Qt::Key_Less, 94, NONE, STANDARD, VK_OEM_102},
        // Keys without a character.
        {Qt::Key_Backtab, 23, SHIFT, STANDARD, VK_TAB},
        {Qt::Key_PageDown, 117, NONE, STANDARD, VK_NEXT},
        {Qt::Key_F12, 96, NONE, STANDARD, VK_F12},
        {Qt::Key_Delete, 119, NONE, FRENCH, VK_DELETE},
        {Qt::Key_Return, 36, NONE, STANDARD, VK_RETURN},
        // A character the layout has no key for.
        {Qt::Key_Eacute, 0, NONE, STANDARD, 0},
        {Qt::Key_Exclam, 0, NONE, STANDARD, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualKeyFor({c.key, c.scan, c.mods}, c.mode), c.vk)
            << "key 0x" << std::hex << c.key << " scan " << std::dec << c.scan << " mode " << c.mode;
}

TEST(VirtualKeyTranslator, StrokeCarriesShiftAndCtrl) {
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_Less, Qt::ShiftModifier | Qt::ControlModifier, 59, 0x3c, 0x5);
    const VirtualKeyStroke stroke = virtualKeyStroke(event, STANDARD);
    EXPECT_EQ(stroke.virtualKey, VK_OEM_COMMA);
    EXPECT_TRUE(stroke.shift);
    EXPECT_TRUE(stroke.ctrl);
    const VirtualKeyStroke plain = virtualKeyStroke(QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier), GERMAN);
    EXPECT_EQ(plain.virtualKey, 'Z');
    EXPECT_FALSE(plain.shift);
    EXPECT_FALSE(plain.ctrl);
}
