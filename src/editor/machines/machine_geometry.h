#pragma once
#include <cstdint>

#include "editor/drawing/atlas_layout.h"

namespace vantor {

class Machine;

// The zones of a machine box that the pointer acts on, relative to the box's top-left corner.
// Every bound is exclusive.
namespace machine_zone {
inline bool inBox(int32_t dx, int32_t dy) { return dx > 0 && dx < 148 && dy > 0 && dy < 48; }
inline bool inPanBand(int32_t dy) { return dy > 34 && dy < 46; }
inline bool inButtonColumn(int32_t dx) { return dx > 136 && dx < 145; }
inline bool inMuteButton(int32_t dy) { return dy > 3 && dy < 12; }
inline bool inBypassButton(int32_t dy) { return dy > 14 && dy < 27; }
inline bool inSoloButton(int32_t dy) { return dy > 14 && dy < 23; }
} // namespace machine_zone

constexpr int32_t WIRE_HANDLE_SIZE = 20;
// The pointer's x minus the box's left edge minus this is the pan it sets.
constexpr int32_t PAN_POINTER_OFFSET = 9;
// A level meter pixel stands for this much `vu`.
constexpr int32_t METER_LEVEL_STEP = 222;

// Where wires attach: the box's centre.
struct ViewPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};
ViewPoint boxCentre(const Machine& machine);

// The pan knob's offset from the box's left edge: 9 pixels left of the pan, kept inside 6..117.
int32_t panKnobOffset(int32_t pan);
// The lit part of a level meter in pixels, 0..96.
int32_t meterWidth(int32_t vu);
// The level meter's place on a box at (x, y).
inline PixelRect meterRect(int32_t x, int32_t y) {
    return {x + machine_box::METER_X, y + machine_box::METER_Y, machine_box::METER_WIDTH, atlas::METER_LIT.height};
}

// One wire as drawn: the line between the box centres, the arrow at its midpoint (a triangle with
// its tip toward the destination) and the handle square the connection dialog opens from.
struct WireShape {
    int32_t source = 0;
    int32_t outputSlot = 0;
    int32_t destination = 0;
    float fromX = 0, fromY = 0, toX = 0, toY = 0;
    float tip[2] = {};
    float corner1[2] = {};
    float corner2[2] = {};
    bool hasArrow = false;  // false when both centres coincide
    ViewPoint handle;       // the handle's top-left corner
};
WireShape wireShape(const Machine& source, int32_t sourceSlot, int32_t outputSlot, const Machine& destination,
                    int32_t destinationSlot);

// Whether the handle whose top-left corner is `handle` strictly contains the point.
inline bool handleContains(ViewPoint handle, int32_t x, int32_t y) {
    return x > handle.x && x < handle.x + WIRE_HANDLE_SIZE && y > handle.y && y < handle.y + WIRE_HANDLE_SIZE;
}

} // namespace vantor
