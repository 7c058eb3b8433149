#pragma once
#include <QImage>

namespace vantor {

// The knob strip: 64 pictures of a turning knob, 28 x 28 view pixels each, side by side (picture 0
// at the lowest value, 63 at the highest), drawn in code at a device pixel ratio.
QImage makeKnobStrip(qreal devicePixelRatio = 1.0);

} // namespace vantor
