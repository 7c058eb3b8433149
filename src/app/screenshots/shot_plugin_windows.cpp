// The native plug-in parameter window and the preset dialog, over the Ember Synth example.
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include "app/core/long_lived_objects.h"
#include "app/screenshots/screenshot.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "engine/song/song.h"
#include "plugins/native/plugin_machine.h"
#include "editor/plugin_windows/preset_dialog_model.h"
#include "plugins/presets/preset_target.h"
#include "ui/plugins/frame_machine.h"
#include "ui/plugins/preset_dialog.h"

namespace {

using vantor::screenshots::ShotContext;

// A fresh song holding one Ember Synth with a few parameters turned; null when it does not load.
vantor::PluginMachine* ember(ShotContext& context, int32_t& slot) {
    vantor::Song& song = context.studio().song();
    song.newSong();
    const std::string path = std::string(VANTOR_PLUGIN_OUTPUT_DIR) + "/ember_synth.so";
    if (!song.createMachine(vantor::MACHINE_PLUGIN, 200, 150, path.c_str())) return nullptr;
    // The new machine's slot is taken from the selection, so it has to be read before anything
    // else is selected. On failure the caller's slot is left as it was.
    slot = song.selectedMachine;
    auto* machine = static_cast<vantor::PluginMachine*>(song.machine(slot));
    // Each pair is a parameter's index and its value, so {3, -12} sets parameter 3 to -12. The
    // indices must suit the plug-in loaded above.
    for (auto [parameter, value] : {std::pair{1, 2}, {3, -12}, {5, 96}, {6, 64}, {7, -30}, {13, 0}, {17, 40}})
        machine->setParameter(parameter, value);
    return machine;
}

// Ember's values as presets hold them, kept in a folder of the shot's own.
class ShotPresets final : public vantor::PresetTarget {
public:
    // The machine is only pointed to, not owned, and must outlive this object; the path is the
    // object's own copy.
    ShotPresets(vantor::PluginMachine& machine, std::string path) : machine_(&machine), path_(std::move(path)) {}
    bool isVst() const override { return false; }
    const std::string& libraryPath() const override { return path_; }
    int32_t parameterCount() const override { return machine_->description().parameterCount(); }
    int32_t presetValue(int32_t i) const override { return machine_->parameterValue(i); }
    // Values are not buffered here: applying a preset changes the machine itself, and presetValue
    // reads the machine's present state.
    void applyPresetValue(int32_t i, int32_t v) override { machine_->setParameter(i, v); }

private:
    vantor::PluginMachine* machine_;
    std::string path_;
};

} // namespace

VANTOR_SCREENSHOT(nativeParameterWindow, "plugin-window-native") {
    int32_t slot = 0;
    vantor::PluginMachine* machine = ember(context, slot);
    if (!machine) return {};
    vantor::ParameterEdits edits;
    vantor::CFrameMachine window(context.studio().song(), context.studio().configuration(), slot, *machine, edits);
    // The window lives on the stack. With this attribute on, Qt would delete it on close, and it
    // would then be destroyed a second time at the end of the scope.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    return vantor::screenshots::grabWindow(window);
}

VANTOR_SCREENSHOT(presetDialog, "plugin-preset-dialog") {
    int32_t slot = 0;
    vantor::PluginMachine* machine = ember(context, slot);
    // Declared before the target, the model and the dialog, so the folder is removed only after
    // they are gone.
    QTemporaryDir folder;
    if (!machine || !folder.isValid()) return {};
    ShotPresets target(*machine, QDir(folder.path()).filePath("ember_synth.so").toStdString());
    vantor::PresetDialogModel model(target, context.messages());
    model.open();
    for (const char* name : {"Warm Pad", "Acid Bass", "Soft Lead", "Pluck", "Brass Stab"}) model.save(name);
    // Opened again after the saves, so the dialog is built on a model opened with the five presets
    // stored.
    model.open();
    vantor::CPresetDialog dialog(model, folder.path().toStdString());
    dialog.names().setCurrentRow(1);
    return vantor::screenshots::grabWindow(dialog);
}
