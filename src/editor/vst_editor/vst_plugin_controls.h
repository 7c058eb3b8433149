#pragma once
#include "editor/vst_editor/vst_controls.h"

namespace vantor {

class VstPlugin;

// A VST machine's loaded plug-in as its parameter window works it. The plug-in takes the song's lock
// for parameter and program calls; editor calls run without it.
class VstPluginControls final : public VstControls {
public:
    VstPluginControls(VstPlugin& plugin, int32_t slot) : plugin_(&plugin), slot_(slot) {}

    VstPlugin& plugin() const { return *plugin_; }

    int32_t machineSlot() const override { return slot_; }
    bool isLoaded() const override;
    std::string productName() const override;
    int32_t programCount() const override;
    int32_t currentProgram() const override;
    std::string programName(int32_t program) const override;
    void setProgram(int32_t program) override;
    int32_t parameterCount() const override;
    std::string parameterName(int32_t index) const override;
    bool isAutomatable(int32_t index) const override;
    float parameter(int32_t index) const override;
    void setParameter(int32_t index, float value) override;
    bool parameterText(int32_t index, std::string& text) const override;
    bool hasEditor() const override;
    bool editorRect(int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) const override;
    void openEditor(uintptr_t window) override;
    void idleEditor() override;
    void closeEditor() override;
    void setEditorSink(VstEditorSink* sink) override;

private:
    VstPlugin* plugin_;
    int32_t slot_;
};

} // namespace vantor
