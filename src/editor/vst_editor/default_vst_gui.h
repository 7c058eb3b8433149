#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

class ParameterEdits;
class ParameterSource;
class VstControls;

// The generic form of a VST machine's parameter window: the program list, the parameter list, the
// vertical slider (0..1000, 0 at the top standing for 1.0) of the current parameter and its text
// line. Slider moves go through `edits` on `parameters` (the plug-in on the range 0..1000).
// User-interface thread; the plug-in must outlive the model.
class DefaultVstGui {
public:
    static constexpr int32_t SLIDER_MAX = 1000;
    // The form's size in the window.
    static constexpr int32_t WIDTH = 228;
    static constexpr int32_t HEIGHT = 338;

    DefaultVstGui(VstControls& plugin, ParameterSource& parameters, ParameterEdits& edits)
        : plugin_(&plugin), parameters_(&parameters), edits_(&edits) {}

    // "%d: %s" of every program's number (from 1) and name.
    std::vector<std::string> programEntries() const;
    // The plug-in's current program (the entry the list selects; -1 when out of the list).
    int32_t selectedProgram() const;
    void chooseProgram(int32_t entry);

    // "(A)%.3X: %s" for automatable parameters, "(_)%.3X: %s" for the others.
    std::vector<std::string> parameterEntries() const;
    int32_t currentParameter() const { return current_; }
    void chooseParameter(int32_t entry);

    // Where the slider stands for the current parameter: 1000 − value × 1000, truncated.
    int32_t sliderPosition() const;
    // The user moved the slider: the current parameter becomes (1000 − position) × 0.001.
    void moveSlider(int32_t position);
    // The current parameter's value text.
    std::string textLine() const;

private:
    VstControls* plugin_;
    ParameterSource* parameters_;
    ParameterEdits* edits_;
    int32_t current_ = 0;
};

} // namespace vantor
