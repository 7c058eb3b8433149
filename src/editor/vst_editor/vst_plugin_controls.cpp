/*
 * Implements the window's view of a plug-in by handing each call to the wrapped plugin_ object.
 * Results pass through unchanged, so range checks and fallbacks belong to the callers; only the
 * editor's rectangle and window handle are converted here.
 */
#include "editor/vst_editor/vst_plugin_controls.h"

#include "plugins/vst/vst_plugin.h"

namespace vantor {

bool VstPluginControls::isLoaded() const { return plugin_->isLoaded(); }
std::string VstPluginControls::productName() const { return plugin_->productName(); }
int32_t VstPluginControls::programCount() const { return plugin_->programCount(); }
int32_t VstPluginControls::currentProgram() const { return plugin_->currentProgram(); }
std::string VstPluginControls::programName(int32_t program) const { return plugin_->programName(program); }
// Not range-checked here; DefaultVstGui::chooseProgram filters the entry first.
void VstPluginControls::setProgram(int32_t program) { plugin_->setProgram(program); }
// May be passed on negative; VstParameterSource holds it to 0 for the panel.
int32_t VstPluginControls::parameterCount() const { return plugin_->parameterCount(); }
std::string VstPluginControls::parameterName(int32_t index) const { return plugin_->parameterName(index); }
bool VstPluginControls::isAutomatable(int32_t index) const { return plugin_->isAutomatable(index); }
float VstPluginControls::parameter(int32_t index) const { return plugin_->getParameter(index); }
void VstPluginControls::setParameter(int32_t index, float value) { plugin_->setParameter(index, value); }
bool VstPluginControls::parameterText(int32_t index, std::string& text) const {
    return plugin_->parameterText(index, text);
}
bool VstPluginControls::hasEditor() const { return plugin_->hasEditor(); }

bool VstPluginControls::editorRect(int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) const {
    vst::Rect rect{};
    // The caller's four variables are written only on success, so on false they keep their earlier
    // values.
    if (!plugin_->editorRect(rect)) return false;
    top = rect.top;
    left = rect.left;
    bottom = rect.bottom;
    right = rect.right;
    return true;
}

// The window travels as an integer so that VstControls needs no native window type; it becomes a
// pointer only here.
void VstPluginControls::openEditor(uintptr_t window) { plugin_->openEditor(reinterpret_cast<void*>(window)); }
void VstPluginControls::idleEditor() { plugin_->idleEditor(); }
void VstPluginControls::closeEditor() { plugin_->closeEditor(); }
// A null sink is passed on as it is, which is how a caller stops receiving resize requests.
void VstPluginControls::setEditorSink(VstEditorSink* sink) { plugin_->setEditorSink(sink); }

} // namespace vantor
