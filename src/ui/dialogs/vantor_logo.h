#pragma once
#include <QPixmap>

namespace vantor {

// The studio's logo, drawn in code at `devicePixelRatio` (logical size 520 × 160).
QPixmap vantorLogo(qreal devicePixelRatio);

} // namespace vantor
