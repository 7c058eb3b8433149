#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/preset.h"

namespace vantor {

class MessageSink;
class PresetTarget;

// What the "Machine Presets" dialog does, without a window: the presets of one plug-in library in
// list order, the selection, and every button's effect. Every change is written to the preset file at
// once. User-interface thread.
class PresetDialogModel {
public:
    PresetDialogModel(PresetTarget& target, MessageSink& messages);

    // Takes the machine's values as the working copy and reads the preset file.
    void open();

    const std::vector<Preset>& presets() const { return presets_; }
    const std::string& filePath() const { return filePath_; }
    const Preset& workingCopy() const { return workingCopy_; }
    bool applied() const { return applied_; }
    bool isVst() const;

    // The selected list index, -1 when no name is selected.
    int32_t selected() const { return selected_; }
    // The selected preset, or the working copy when no name is selected.
    const Preset& selectedPreset() const;
    // Selecting a name (-1 clears the selection) sends it to the machine when previewing.
    void select(int32_t index);
    bool preview = false;

    // "&Save": with no name selected, a new preset of `typedName` holding the working copy's values;
    // with a name selected, that preset takes the working copy's values.
    void save(std::string_view typedName);
    // "&Delete": removes the selected preset (if any) and writes the file.
    void deleteSelected();
    // "I&mport...": adds the presets of another preset file.
    void importFrom(const std::string& path);
    // "&Export": appends the selected preset to another preset file (".prs" appended to a name that
    // lacks it). True when the file was written.
    bool exportTo(const std::string& path);
    // "&Use" (and double-clicking a name): sends the selected preset; the dialog then closes.
    void use() { sendPreset(selectedPreset()); }
    // "&Close": sends the selected preset once more when anything was applied.
    void close();

    // Sends every value to the machine in index order, repainting after each native value.
    void sendPreset(const Preset& preset);

    // Repaints the plug-in's parameter window.
    std::function<void()> repaint;

private:
    int32_t parameterCount() const;
    void sortPresets();
    bool writeFile();

    PresetTarget* target_;
    MessageSink* messages_;
    Preset workingCopy_;
    std::vector<Preset> presets_;
    std::string filePath_;
    int32_t selected_ = -1;
    bool applied_ = false;
};

} // namespace vantor
