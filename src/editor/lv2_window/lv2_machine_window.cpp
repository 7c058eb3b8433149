/*
 * Joins one LV2 machine to a knob panel and keyboard play, and feeds outside control changes into
 * the panel's edit reporting. A chosen preset goes from its dialog entry to `applyPreset`, which
 * sends each control through `setFromPlugin`.
 */
#include "editor/lv2_window/lv2_machine_window.h"

#include "editor/plugin_windows/parameter_edits.h"
#include "engine/song/text_field.h"
#include "plugins/lv2/lv2_machine.h"

namespace vantor {

namespace {
// As many columns as keep the panel near square, at most eight.
int32_t columnsFor(int32_t count) {
    // Takes the smallest square that holds the count: 10 controls give 4 columns, 64 or more give
    // 8, and none gives 1.
    int32_t columns = 1;
    while (columns < 8 && columns * columns < count) ++columns;
    return columns;
}
} // namespace

Lv2MachineWindow::Lv2MachineWindow(Song& song, int32_t slot, Lv2Machine& machine, ParameterEdits& edits)
    : machine_(&machine),
      source_(machine.plugin(), slot),
      panel_(source_, edits, columnsFor(machine.plugin().controlCount())),
      keyboard_(song, slot) {}

std::string Lv2MachineWindow::title() const {
    return std::string(textOf(machine_->name)) + " - " + machine_->plugin().name();
}

void Lv2MachineWindow::setFromPlugin(int32_t control, float value) {
    // Both old values must be read before `setControl` replaces them. The exact one is kept as
    // well because the shown value is rounded.
    const int32_t before = source_.value(control);
    const float exactBefore = source_.exactValue(control);
    machine_->plugin().setControl(control, value);
    panel_.edits().report(source_, control, before, exactBefore);
}

std::vector<Lv2Preset> Lv2MachineWindow::presets() const { return lv2Presets(machine_->plugin()); }

bool Lv2MachineWindow::applyPreset(const std::string& uri) {
    return applyLv2Preset(machine_->plugin(), uri, [this](int32_t control, float value) { setFromPlugin(control, value); });
}

std::vector<PresetDialogModel::OwnPreset> Lv2MachineWindow::dialogPresets(std::function<void()> applied) {
    std::vector<PresetDialogModel::OwnPreset> out;
    for (Lv2Preset& preset : presets())
        out.push_back({std::move(preset.label), [this, uri = std::move(preset.uri), applied] {
                           // The entry captures this window, so it must not be run after the
                           // window is gone.
                           applyPreset(uri);
                           if (applied) applied();
                       }});
    return out;
}

} // namespace vantor
