/*
 * Chooses the main window's opening rectangle, testing the remembered one against the screen area
 * on each axis separately.
 */
#include "editor/main_window/window_place.h"

#include <algorithm>

namespace vantor {

namespace {

int64_t overlap(int64_t start, int64_t length, int64_t areaStart, int64_t areaLength) {
    return std::min(start + length, areaStart + areaLength) - std::max(start, areaStart);
}

} // namespace

Configuration::WindowPlace mainWindowPlace(const std::optional<Configuration::WindowPlace>& remembered,
                                           const Configuration::WindowPlace& available) {
    if (remembered && remembered->width > 0 && remembered->height > 0) {
        const Configuration::WindowPlace& r = *remembered;
        const int64_t wide = overlap(r.x, r.width, available.x, available.width);
        const int64_t high = overlap(r.y, r.height, available.y, available.height);
        // A window smaller than the minimum must lie wholly inside: one 150 wide needs all 150.
        if (wide >= std::min<int64_t>(MIN_VISIBLE_EXTENT, r.width) &&
            high >= std::min<int64_t>(MIN_VISIBLE_EXTENT, r.height))
            return r;
    }
    Configuration::WindowPlace place;
    // Widened before multiplying to avoid overflow. A width of 1920 gives 1728, and x is then 96
    // from the area's left edge.
    place.width = static_cast<int32_t>(int64_t(available.width) * 9 / 10);
    place.height = static_cast<int32_t>(int64_t(available.height) * 9 / 10);
    place.x = available.x + (available.width - place.width) / 2;
    place.y = available.y + (available.height - place.height) / 2;
    return place;
}

} // namespace vantor
