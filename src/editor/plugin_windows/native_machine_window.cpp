/*
 * Joins one native plug-in machine to its parameter window: the texts are read from the machine's
 * name and description at each call, and the panel reaches the parameters through source_.
 */
#include "editor/plugin_windows/native_machine_window.h"

#include "engine/song/text_field.h"
#include "plugins/native/plugin_machine.h"

namespace vantor {

// Members are built in declaration order and the panel is built on source_, so source_ must stay
// declared before panel_.
NativeMachineWindow::NativeMachineWindow(Song& song, int32_t slot, PluginMachine& machine, ParameterEdits& edits)
    : machine_(&machine),
      source_(machine, slot),
      panel_(source_, edits, nativeKnobColumns(machine.description().columns)),
      keyboard_(song, slot) {}

std::string NativeMachineWindow::title() const { return std::string(textOf(machine_->name)); }
std::string NativeMachineWindow::commandLabel() const { return machine_->description().commandLabel; }
std::string NativeMachineWindow::aboutCaption() const { return "About " + machine_->description().name; }
std::string NativeMachineWindow::aboutText() const { return "Machine coded by " + machine_->description().author; }
void NativeMachineWindow::runCommand(MessageSink* owner) { machine_->runCommand(owner); }
void NativeMachineWindow::randomize() { panel_.randomize(); }

} // namespace vantor
