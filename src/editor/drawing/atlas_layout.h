#pragma once
#include <cstdint>

namespace vantor {

// A rectangle in view pixels: left, top, width, height.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    int32_t right() const { return x + width; }   // one past the last column
    int32_t bottom() const { return y + height; } // one past the last row
    bool contains(int32_t px, int32_t py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The regions of the machine atlas: one image holding every part of the machine view and of the
// pattern editor's track headers.
namespace atlas {
constexpr int32_t WIDTH = 296;
constexpr int32_t HEIGHT = 101;

constexpr PixelRect MASTER_BOX{0, 0, 148, 48};
constexpr PixelRect EFFECT_BOX{148, 0, 148, 48};  // also plug-in effects
constexpr PixelRect GENERATOR_BOX{0, 48, 148, 48};
constexpr PixelRect MUTE_LAMP{257, 48, 9, 9};
constexpr PixelRect SOLO_LAMP{266, 48, 9, 9};
constexpr PixelRect BYPASS_LAMP{248, 48, 9, 14};
constexpr PixelRect PAN_KNOB{258, 65, 24, 8};
constexpr PixelRect METER_LIT{0, 96, 96, 5};
constexpr PixelRect METER_UNLIT{8, 51, 96, 5};  // the generator box's own meter slot
constexpr PixelRect TRACK_HEADER{148, 65, 109, 16};
constexpr int32_t DIGIT_WIDTH = 7;
constexpr int32_t DIGIT_HEIGHT = 12;

// Digit 0..9 of the strip under the track header.
constexpr PixelRect digit(int32_t d) { return {148 + DIGIT_WIDTH * d, 81, DIGIT_WIDTH, DIGIT_HEIGHT}; }
} // namespace atlas

// Where the parts sit on a machine box, relative to its top-left corner.
namespace machine_box {
constexpr int32_t WIDTH = 148;
constexpr int32_t HEIGHT = 48;
constexpr int32_t METER_X = 8;
constexpr int32_t METER_Y = 3;
constexpr int32_t METER_WIDTH = 96;
constexpr int32_t NAME_X = 8;
constexpr int32_t NAME_Y = 10;
constexpr int32_t LAMP_X = 136;
constexpr int32_t MUTE_LAMP_Y = 3;
constexpr int32_t SOLO_LAMP_Y = 14;  // the bypass lamp sits here too
constexpr int32_t PAN_KNOB_Y = 36;
} // namespace machine_box

} // namespace vantor
