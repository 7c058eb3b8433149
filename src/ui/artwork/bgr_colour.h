#pragma once
#include <QColor>
#include <cstdint>

namespace vantor {

// A stored colour (0x00BBGGRR) as a QColor.
inline QColor bgrColour(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF), static_cast<int>(bgr >> 16 & 0xFF));
}

} // namespace vantor
