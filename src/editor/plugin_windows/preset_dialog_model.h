#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/presets/preset.h"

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

    // A preset the plug-in brings itself: listed after the file's presets, applied like them but
    // never saved over, deleted or exported.
    struct OwnPreset {
        std::string name;
        std::function<void()> apply;
    };
    void setOwnPresets(std::vector<OwnPreset> own) { own_ = std::move(own); }
    const std::vector<OwnPreset>& ownPresets() const { return own_; }
    // List indices count the file's presets, then the plug-in's own.
    int32_t listSize() const { return static_cast<int32_t>(presets_.size() + own_.size()); }
    bool isOwn(int32_t index) const {
        return index >= static_cast<int32_t>(presets_.size()) && index < listSize();
    }

    const std::vector<Preset>& presets() const { return presets_; }
    const std::string& filePath() const { return filePath_; }
    const Preset& workingCopy() const { return workingCopy_; }
    bool applied() const { return applied_; }
    bool isVst() const;

    // The selected list index, -1 when no name is selected.
    int32_t selected() const { return selected_; }
    // The selected preset of the file, or the working copy when no name of the file is selected.
    const Preset& selectedPreset() const;
    // Selecting a name (-1 clears the selection) sends it to the machine when previewing.
    void select(int32_t index);
    bool preview = false;

    // "&Save": (nothing with a plug-in's own preset selected) with no name selected, a new preset of `typedName` holding the working copy's values;
    // with a name selected, that preset takes the working copy's values.
    void save(std::string_view typedName);
    // "&Delete": removes the selected preset of the file (if any) and writes the file.
    void deleteSelected();
    // "I&mport...": adds the presets of another preset file.
    void importFrom(const std::string& path);
    // "&Export": appends the selected preset to another preset file (".prs" appended to a name that
    // lacks it). True when the file was written.
    bool exportTo(const std::string& path);
    // "&Use" (and double-clicking a name): sends the selected preset; the dialog then closes.
    void use() { applySelected(); }
    // "&Close": sends the selected preset once more when anything was applied.
    void close();

    // Sends every value to the machine in index order, repainting after each native value.
    void sendPreset(const Preset& preset);

    // Repaints the plug-in's parameter window.
    std::function<void()> repaint;

private:
    int32_t parameterCount() const;
    void applySelected();
    void sortPresets();
    bool writeFile();

    PresetTarget* target_;
    MessageSink* messages_;
    Preset workingCopy_;
    std::vector<Preset> presets_;
    std::vector<OwnPreset> own_;
    std::string filePath_;
    int32_t selected_ = -1;
    bool applied_ = false;
};

} // namespace vantor
