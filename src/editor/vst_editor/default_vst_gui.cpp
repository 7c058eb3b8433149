/*
 * Answers what the generic form displays and carries out the user's choices. Both lists and the
 * text line come straight from the plug-in, while the slider reads through parameters_ and writes
 * through edits_. current_ links them: chooseParameter sets it, and the slider and text line
 * follow it.
 */
#include "editor/vst_editor/default_vst_gui.h"

#include <algorithm>

#include "editor/machine_dialogs/dialog_text.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/plugin_windows/parameter_source.h"
#include "editor/vst_editor/vst_controls.h"

namespace vantor {

std::vector<std::string> DefaultVstGui::programEntries() const {
    std::vector<std::string> entries;
    const int32_t count = plugin_->programCount();
    for (int32_t i = 0; i < count; ++i)
        entries.push_back(formatText("%d: %s", i + 1, plugin_->programName(i).c_str()));
    return entries;
}

int32_t DefaultVstGui::selectedProgram() const {
    const int32_t program = plugin_->currentProgram();
    return program >= 0 && program < plugin_->programCount() ? program : -1;
}

void DefaultVstGui::chooseProgram(int32_t entry) {
    if (entry >= 0 && entry < plugin_->programCount()) plugin_->setProgram(entry);
}

std::vector<std::string> DefaultVstGui::parameterEntries() const {
    std::vector<std::string> entries;
    const int32_t count = plugin_->parameterCount();
    // The index is printed from 0 in three hex digits, so parameter 10 shows as 00A.
    for (int32_t i = 0; i < count; ++i)
        entries.push_back(formatText(plugin_->isAutomatable(i) ? "(A)%.3X: %s" : "(_)%.3X: %s",
                                     static_cast<unsigned>(i), plugin_->parameterName(i).c_str()));
    return entries;
}

void DefaultVstGui::chooseParameter(int32_t entry) {
    if (entry >= 0 && entry < plugin_->parameterCount()) current_ = entry;
}

int32_t DefaultVstGui::sliderPosition() const {
    // With no parameters current_ is still 0, so the slider rests at the bottom.
    if (current_ >= parameters_->parameterCount()) return SLIDER_MAX;
    return SLIDER_MAX - parameters_->value(current_);
}

void DefaultVstGui::moveSlider(int32_t position) {
    // The scale is inverted: position 250 sets 750, and a position of -5 is held to 0 and sets
    // 1000.
    edits_->set(*parameters_, current_, SLIDER_MAX - std::clamp(position, 0, SLIDER_MAX));
}

std::string DefaultVstGui::textLine() const {
    std::string text;
    // The result can be ignored because the text is filled with a message even when there is no
    // value.
    plugin_->parameterText(current_, text);
    return text;
}

} // namespace vantor
