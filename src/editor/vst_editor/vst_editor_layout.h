#pragma once
#include <cstdint>

namespace vantor {

struct PaneSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PaneSize&) const = default;
};

// Sides a plug-in's editor may ask for; answers outside are held to them.
constexpr int32_t MIN_EDITOR_SIDE = 16;
constexpr int32_t MAX_EDITOR_SIDE = 4096;

// The left pane for a plug-in's own editor from the rectangle it reports (16-bit top, left, bottom,
// right): right − left by bottom − top, each side held to MIN..MAX_EDITOR_SIDE.
PaneSize editorPaneSize(int32_t top, int32_t left, int32_t bottom, int32_t right);
// A size the plug-in asks for later, held the same way.
PaneSize editorPaneSize(int32_t width, int32_t height);

// The client area of a VST machine's parameter window: the left pane, the splitter's handle and the
// generic form side by side, as high as the taller pane, below the menu bar. (The window system
// draws the caption and the outer edges.)
PaneSize vstEditorClientSize(PaneSize leftPane, int32_t handleWidth, int32_t menuHeight);

} // namespace vantor
