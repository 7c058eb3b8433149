#pragma once
#include <QIcon>
#include <cstdint>

namespace vantor {

// The tool bar's artwork, drawn in code: one icon per command of the tool bar (an empty icon for
// any other command). Sharp at every device pixel ratio.
QIcon toolBarIcon(int32_t command);

// The arrow buttons of the bars: one triangle or two, pointing right or left.
QIcon arrowIcon(bool right, bool twice);

// The studio's application icon (window, desktop entry).
QIcon studioIcon();

} // namespace vantor
