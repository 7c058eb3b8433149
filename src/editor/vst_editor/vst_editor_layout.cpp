/*
 * Works out pane and window sizes, holding each side a plug-in asks for to the allowed range.
 */
#include "editor/vst_editor/vst_editor_layout.h"

#include <algorithm>

#include "editor/vst_editor/default_vst_gui.h"

namespace vantor {

namespace {

int32_t heldSide(int64_t side) { return static_cast<int32_t>(std::clamp<int64_t>(side, MIN_EDITOR_SIDE, MAX_EDITOR_SIDE)); }

} // namespace

PaneSize editorPaneSize(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    // Subtracting in 64 bits keeps extreme coordinates from overflowing; a reversed rectangle
    // gives a negative side, held to 16.
    return {heldSide(int64_t{right} - left), heldSide(int64_t{bottom} - top)};
}

PaneSize editorPaneSize(int32_t width, int32_t height) { return {heldSide(width), heldSide(height)}; }

PaneSize vstEditorClientSize(PaneSize leftPane, int32_t handleWidth, int32_t menuHeight) {
    // A 320 by 240 pane still gets the form's height of 338, plus the menu.
    return {leftPane.width + handleWidth + DefaultVstGui::WIDTH,
            std::max(leftPane.height, DefaultVstGui::HEIGHT) + menuHeight};
}

} // namespace vantor
