#pragma once
#include <QFont>

namespace vantor {

// The plug-in windows' 8-point face: the studio's dialog face, DejaVu Sans.
inline QFont panelFont() {
    QFont font("DejaVu Sans");
    font.setPointSize(8);
    return font;
}

} // namespace vantor
