/*
 * Computes box, knob, meter and wire positions from machine coordinates, without drawing or
 * changing anything.
 */
#include "editor/machines/machine_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/song/machine.h"

namespace vantor {

ViewPoint boxCentre(const Machine& machine) {
    return {machine.x + machine_box::WIDTH / 2, machine.y + machine_box::HEIGHT / 2};
}

// Pan 64 gives 61; pan 128 would give 125 and is held to 117.
int32_t panKnobOffset(int32_t pan) {
    if (pan < 9) return 6;
    return std::clamp(pan - 3, 6, 117);
}

// A `vu` of 2220 lights 10 pixels, and from 222 * 96 = 21312 on the meter is full.
int32_t meterWidth(int32_t vu) { return std::clamp(vu / METER_LEVEL_STEP, 0, machine_box::METER_WIDTH); }

WireShape wireShape(const Machine& source, int32_t sourceSlot, int32_t outputSlot, const Machine& destination,
                    int32_t destinationSlot) {
    WireShape w;
    w.source = sourceSlot;
    w.outputSlot = outputSlot;
    w.destination = destinationSlot;
    const ViewPoint from = boxCentre(source);
    const ViewPoint to = boxCentre(destination);
    w.fromX = static_cast<float>(from.x);
    w.fromY = static_cast<float>(from.y);
    w.toX = static_cast<float>(to.x);
    w.toY = static_cast<float>(to.y);
    const float midX = (w.fromX + w.toX) * 0.5f;
    const float midY = (w.fromY + w.toY) * 0.5f;
    // floor rounds down on both sides of zero, where the bare cast would turn -0.5 into 0.
    w.handle = {static_cast<int32_t>(std::floor(midX)) - WIRE_HANDLE_SIZE / 2,
                static_cast<int32_t>(std::floor(midY)) - WIRE_HANDLE_SIZE / 2};
    const float dx = w.toX - w.fromX;
    const float dy = w.toY - w.fromY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Avoids dividing by zero; the handle is already set.
    if (length <= 0.0f) return w;
    const float ux = dx / length;
    const float uy = dy / length;
    // The base lies 10 behind the midpoint and the tip 10 ahead. A wire from (0, 0) to (100, 0)
    // gets tip (60, 0) and corners (40, 12) and (40, -12).
    const float baseX = midX - 10.0f * ux;
    const float baseY = midY - 10.0f * uy;
    w.tip[0] = baseX + 20.0f * ux;
    w.tip[1] = baseY + 20.0f * uy;
    w.corner1[0] = baseX - 12.0f * uy;
    w.corner1[1] = baseY + 12.0f * ux;
    w.corner2[0] = baseX + 12.0f * uy;
    w.corner2[1] = baseY - 12.0f * ux;
    w.hasArrow = true;
    return w;
}

} // namespace vantor
