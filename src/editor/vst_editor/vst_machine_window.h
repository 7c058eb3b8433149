#pragma once
#include <cstdint>
#include <string>

#include "editor/plugin_windows/keyboard_play.h"
#include "editor/plugin_windows/knob_panel.h"
#include "editor/vst_editor/default_vst_gui.h"
#include "editor/vst_editor/vst_editor_layout.h"
#include "editor/vst_editor/vst_parameter_source.h"

namespace vantor {

class Song;
class VstControls;

// What a VST machine's parameter window decides: its title, which left pane it shows (the plug-in's
// own editor, or the knob panel) and how large, the generic form, keyboard play and "Random
// Parameters". User-interface thread; the plug-in outlives the window (deleting the machine closes
// the window first).
class VstMachineWindow {
public:
    // `nativeEditors`: the window system can host a plug-in's editor (X11).
    VstMachineWindow(Song& song, VstControls& plugin, ParameterEdits& edits, bool nativeEditors);

    int32_t slot() const { return parameters_.machineSlot(); }
    VstControls& plugin() const { return *plugin_; }
    VstParameterSource& parameters() { return parameters_; }
    KnobPanel& panel() { return panel_; }
    DefaultVstGui& form() { return form_; }
    KeyboardPlay& keyboard() { return keyboard_; }

    // The plug-in's product name.
    std::string title() const;
    // The left pane holds the plug-in's own editor (else the knob panel).
    bool showsOwnEditor() const { return ownEditor_; }
    // A plug-in with an editor that this window system cannot host: the note the window shows.
    bool editorUnavailable() const { return editorUnavailable_; }
    static const char* editorUnavailableNote();
    // The left pane's size: the editor's rectangle, or the knob panel's columns × 134 by rows × 28.
    PaneSize leftPaneSize() const;

    // "Random Parameters": every parameter to a pseudo-random value r / 32768.
    void randomize();

private:
    VstControls* plugin_;
    VstParameterSource parameters_;
    KnobPanel panel_;
    DefaultVstGui form_;
    KeyboardPlay keyboard_;
    bool ownEditor_;
    bool editorUnavailable_;
};

} // namespace vantor
