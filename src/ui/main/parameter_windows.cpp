// The main window's parameter windows.
#include "engine/machine_type.h"
#include "engine/song.h"
#include "plugins/plugin_machine.h"
#include "ui/editor_view.h"
#include "ui/machine_dialogs/builtin_dialog.h"
#include "ui/main/main_frame.h"
#include "ui/plugins/frame_machine.h"

namespace vantor {

void CMainFrame::openParameterWindow(int32_t slot) {
    Machine* machine = context_.song.machine(slot);
    if (!machine) return;
    // Built-in dialogs are modal and are not entered in the table of open windows.
    if (hasBuiltinDialog(machine->type)) {
        openBuiltinDialog(machine->type, slot, context_.song, this);
        return;
    }
    if (parameterWindows_.activate(slot)) return;
    if (machine->type != MACHINE_PLUGIN) return;
    auto& plugin = static_cast<PluginMachine&>(*machine);
    auto* window = new CFrameMachine(context_.song, context_.configuration, slot, plugin, parameterWindows_.edits(), this);
    parameterWindows_.add(slot, window);
    window->move(view_->mapToGlobal(QPoint(machine->x, machine->y)));
    window->show();
}

void CMainFrame::closeParameterWindow(int32_t slot) { parameterWindows_.close(slot); }

void CMainFrame::closeParameterWindows() { parameterWindows_.closeAll(); }

} // namespace vantor
