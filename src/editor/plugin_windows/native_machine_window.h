#pragma once
#include <cstdint>
#include <string>

#include "editor/plugin_windows/keyboard_play.h"
#include "editor/plugin_windows/knob_panel.h"
#include "editor/plugin_windows/native_parameter_source.h"

namespace vantor {

class MessageSink;
class PluginMachine;
class Song;

// What a native plug-in's parameter window decides: its title and menu texts, its knob panel and
// keyboard play, the plug-in's command and the "About" box. User-interface thread; the machine
// outlives the window (deleting it closes the window first).
class NativeMachineWindow {
public:
    NativeMachineWindow(Song& song, int32_t slot, PluginMachine& machine, ParameterEdits& edits);

    int32_t slot() const { return source_.machineSlot(); }
    PluginMachine& machine() const { return *machine_; }
    KnobPanel& panel() { return panel_; }
    KeyboardPlay& keyboard() { return keyboard_; }

    // The machine's name.
    std::string title() const;
    // The first item of the "Machine" menu: the plug-in's command label.
    std::string commandLabel() const;
    // "About this machine".
    std::string aboutCaption() const;
    std::string aboutText() const;
    // "Command 1": the plug-in's command, its boxes owned by `owner` (the window).
    void runCommand(MessageSink* owner);
    // "Random parameters", from the studio's pseudo-random sequence.
    void randomize();

private:
    PluginMachine* machine_;
    NativeParameterSource source_;
    KnobPanel panel_;
    KeyboardPlay keyboard_;
};

} // namespace vantor
