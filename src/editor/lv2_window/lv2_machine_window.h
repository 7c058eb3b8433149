#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/lv2_window/lv2_parameter_source.h"
#include "plugins/lv2/lv2_presets.h"
#include "editor/plugin_windows/keyboard_play.h"
#include "editor/plugin_windows/knob_panel.h"
#include "editor/plugin_windows/preset_dialog_model.h"

namespace vantor {

class Lv2Machine;
class Song;

// What an LV2 machine's parameter window decides when it shows the knob panel: its title, the panel
// over the plug-in's controls, keyboard play and "Random parameters". User-interface thread; the
// machine outlives the window.
class Lv2MachineWindow {
public:
    Lv2MachineWindow(Song& song, int32_t slot, Lv2Machine& machine, ParameterEdits& edits);

    int32_t slot() const { return source_.machineSlot(); }
    Lv2Machine& machine() const { return *machine_; }
    Lv2ParameterSource& source() { return source_; }
    KnobPanel& panel() { return panel_; }
    KeyboardPlay& keyboard() { return keyboard_; }

    // The machine's name, then the plug-in's.
    std::string title() const;
    void randomize() { panel_.randomize(); }
    // A control set from the plug-in's own UI or a preset: sent, and reported as a user's change.
    void setFromPlugin(int32_t control, float value);
    // The plug-in's own presets, and one of them applied (each control as a user's change).
    std::vector<Lv2Preset> presets() const;
    bool applyPreset(const std::string& uri);
    // The plug-in's own presets as the preset dialog lists them; `applied` runs after each is applied.
    std::vector<PresetDialogModel::OwnPreset> dialogPresets(std::function<void()> applied = {});

private:
    Lv2Machine* machine_;
    Lv2ParameterSource source_;
    KnobPanel panel_;
    KeyboardPlay keyboard_;
};

} // namespace vantor
