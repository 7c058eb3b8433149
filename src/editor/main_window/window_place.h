#pragma once
#include <cstdint>
#include <optional>

#include "config/configuration.h"

namespace vantor {

// Where the main window opens, given the screen's available area (without panels and docks): the
// place it had when the studio last quit while enough of it lies on that area, otherwise about 90 %
// of the area, centred.
Configuration::WindowPlace mainWindowPlace(const std::optional<Configuration::WindowPlace>& remembered,
                                           const Configuration::WindowPlace& available);

// A remembered place is used when at least this much of its width and height lies on the area.
inline constexpr int32_t MIN_VISIBLE_EXTENT = 200;

} // namespace vantor
