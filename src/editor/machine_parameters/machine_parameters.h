#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace vantor {

class Song;
class UndoHistory;

// One parameter as a machine's window offers it.
struct ParameterInfo {
    std::string name;
    double value = 0.0;
    std::string text;  // the machine's own text for the value
    double minimum = 0.0;
    double maximum = 0.0;
    bool whole = true;  // whole steps only (not for VST floats 0..1, nor LV2 controls of float values)
};

// The parameters of one machine, whatever its kind, set as its window sets them: built-in machines
// through their dialog's sliders and lists, native plug-ins through the knob panel's path, VST
// plug-ins as the plug-in's own floats, LV2 plug-ins as their controls' own values. User-interface
// thread.
class MachineParameters {
public:
    virtual ~MachineParameters() = default;
    virtual int32_t count() const = 0;
    virtual ParameterInfo info(int32_t index) const = 0;
    // Sets the parameter to `value`, held to its range (and rounded to a whole step where it has
    // them); one undo step when a history was given. Indices outside 0..count-1 change nothing.
    virtual void set(int32_t index, double value) = 0;
};

// The parameters of the machine in `slot`; null for an empty slot and for kinds that have none (the
// Dummy that stands for a missing plug-in). Changes are recorded in `history` when one is given.
std::unique_ptr<MachineParameters> machineParameters(Song& song, int32_t slot, UndoHistory* history = nullptr);

// The shortest text that reads back to the same float ("0.7", not "0.699999988").
std::string shortestFloatText(float value);

} // namespace vantor
