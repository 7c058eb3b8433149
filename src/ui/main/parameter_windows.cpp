// The main window's parameter windows.
#include "engine/song.h"
#include "ui/machine_dialogs/builtin_dialog.h"
#include "ui/main/main_frame.h"

namespace vantor {

void CMainFrame::openParameterWindow(int32_t slot) {
    const Machine* machine = context_.song.machine(slot);
    if (!machine) return;
    // Built-in dialogs are modal and are not entered in the table of open windows.
    if (hasBuiltinDialog(machine->type)) openBuiltinDialog(machine->type, slot, context_.song, this);
}

} // namespace vantor
