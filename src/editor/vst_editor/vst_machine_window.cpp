/*
 * Joins one plug-in to the knob panel, generic form and keyboard play, and decides which left pane
 * is shown and its size. Panel and form share the single parameters_ adapter.
 */
#include "editor/vst_editor/vst_machine_window.h"

#include "editor/vst_editor/vst_controls.h"

namespace vantor {

namespace {

// A plug-in's editor without a size of its own starts at this size until it asks for another.
constexpr PaneSize UNSTATED_EDITOR_SIZE{320, 240};

} // namespace

// parameters_ must stay declared before panel_ and form_, which are built from it. The two editor
// flags are fixed here and are never both true; both are false for a plug-in without an editor.
VstMachineWindow::VstMachineWindow(Song& song, VstControls& plugin, ParameterEdits& edits, bool nativeEditors)
    : plugin_(&plugin),
      parameters_(plugin),
      panel_(parameters_, edits, vstKnobColumns(parameters_.parameterCount())),
      form_(plugin, parameters_, edits),
      keyboard_(song, plugin.machineSlot()),
      ownEditor_(nativeEditors && plugin.hasEditor()),
      editorUnavailable_(!nativeEditors && plugin.hasEditor()) {}

std::string VstMachineWindow::title() const { return plugin_->productName(); }

const char* VstMachineWindow::editorUnavailableNote() {
    return "This plug-in's own editor needs an X11 display; its parameters are shown here instead.";
}

PaneSize VstMachineWindow::leftPaneSize() const {
    if (!ownEditor_) return {panel_.width(), panel_.height()};
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    // The outputs mean nothing when no rectangle is reported, so the fallback size is used.
    if (!plugin_->editorRect(top, left, bottom, right)) return UNSTATED_EDITOR_SIZE;
    return editorPaneSize(top, left, bottom, right);
}

void VstMachineWindow::randomize() { panel_.randomize(); }

} // namespace vantor
