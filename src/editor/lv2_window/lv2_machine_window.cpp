#include "editor/lv2_window/lv2_machine_window.h"

#include "engine/text_field.h"
#include "plugins/lv2/lv2_machine.h"

namespace vantor {

namespace {
// As many columns as keep the panel near square, at most eight.
int32_t columnsFor(int32_t count) {
    int32_t columns = 1;
    while (columns < 8 && columns * columns < count) ++columns;
    return columns;
}
} // namespace

Lv2MachineWindow::Lv2MachineWindow(Song& song, int32_t slot, Lv2Machine& machine, ParameterEdits& edits)
    : machine_(&machine),
      source_(machine.plugin(), slot),
      panel_(source_, edits, columnsFor(machine.plugin().controlCount())),
      keyboard_(song, slot) {}

std::string Lv2MachineWindow::title() const {
    return std::string(textOf(machine_->name)) + " - " + machine_->plugin().name();
}

} // namespace vantor
