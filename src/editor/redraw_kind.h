#pragma once
#include <cstdint>

namespace vantor {

// What a view repaints at its next paint, as whoever invalidates it asks. In the pattern editor:
// Full everything; Edit the track headers, rows and cursor; FullPattern the title band too;
// PlayingLine only the line numbers.
enum class RedrawKind : int32_t { Full = 0, Edit = 1, FullPattern = 4, PlayingLine = 5 };

// The kind that covers both requests, for requests that arrive before one paint: each kind in the
// order PlayingLine, Edit, FullPattern, Full repaints all that the ones before it repaint.
constexpr RedrawKind widerRedraw(RedrawKind a, RedrawKind b) {
    constexpr auto rank = [](RedrawKind k) {
        switch (k) {
        case RedrawKind::PlayingLine: return 0;
        case RedrawKind::Edit: return 1;
        case RedrawKind::FullPattern: return 2;
        case RedrawKind::Full: return 3;
        }
        return 3;
    };
    return rank(a) >= rank(b) ? a : b;
}

} // namespace vantor
