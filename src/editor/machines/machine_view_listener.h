#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

class MachineProperties;
class WireVolume;

// What the New Machine dialog returns on OK.
struct NewMachineChoice {
    int32_t type = -1;   // MachineType; -1 when nothing was chosen
    std::string path;    // the plug-in library, for plug-ins
    bool generator = false;
};

// What the machine view asks of the windows around it. Every call comes on the user-interface
// thread from inside a MachineView operation; the defaults do nothing (and choose nothing), so the
// model runs alone.
class MachineViewListener {
public:
    virtual ~MachineViewListener() = default;

    // Redraws: everything; one machine's box; the rubber band after the pointer moved.
    virtual void redrawFull() {}
    virtual void redrawMachine(int32_t /*slot*/) {}
    virtual void redrawRubberBand() {}

    // The modal dialogs. The properties dialog returns whether it closed with OK and leaves the
    // edited name in the model.
    virtual std::optional<NewMachineChoice> chooseNewMachine() { return std::nullopt; }
    virtual void editConnection(WireVolume& /*wire*/) {}
    virtual bool editMachineProperties(MachineProperties& /*properties*/) { return false; }

    // The main window's parts.
    virtual void showStatusText(const std::string& /*text*/) {}
    virtual void openParameterWindow(int32_t /*slot*/) {}
    virtual void closeParameterWindow(int32_t /*slot*/) {}
    // Machines were created, renamed or deleted, or the selected bus changed: the machine selector
    // and the CPU monitor's machine list are filled anew.
    virtual void machinesChanged() {}
    // The audio output around machine creation: off, then back as it was.
    virtual void pauseAudio() {}
    virtual void resumeAudio() {}
};

} // namespace vantor
