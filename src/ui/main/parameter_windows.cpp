// The main window's parameter windows.
#include <QAction>

#include "editor/main_commands.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/native/plugin_machine.h"
#include "plugins/vst/vst_machine.h"
#include "ui/editor_view.h"
#include "ui/lv2_editor/lv2_editor_dlg.h"
#include "ui/machine_dialogs/builtin_dialog.h"
#include "ui/main/main_frame.h"
#include "ui/plugins/frame_machine.h"
#include "ui/vst_editor/vst_editor_dlg.h"

namespace vantor {

// Picks the window by the machine's type. An empty slot, a type without a window and a plugin that
// is not loaded all return without opening one; a slot whose window is already open stops at
// activate(), so no second one is made.
void CMainFrame::openParameterWindow(int32_t slot) {
    Machine* machine = context_.song.machine(slot);
    if (!machine) return;
    // Built-in dialogs are modal and are not entered in the table of open windows.
    if (hasBuiltinDialog(machine->type)) {
        openBuiltinDialog(machine->type, slot, context_.song, this, &history_);
        return;
    }
    if (parameterWindows_.activate(slot)) return;
    QWidget* window = nullptr;
    if (machine->type == MACHINE_PLUGIN) {
        auto& plugin = static_cast<PluginMachine&>(*machine);
        window = new CFrameMachine(context_.song, context_.configuration, slot, plugin, parameterWindows_.edits(), this);
    } else if (isVstType(machine->type)) {
        VstPlugin& plugin = static_cast<VstMachine&>(*machine).plugin();
        if (!plugin.isLoaded()) return;
        window = new CVstEditorDlg(context_.song, context_.configuration, slot, plugin, parameterWindows_.edits(), this);
    } else if (isLv2Type(machine->type)) {
        auto& lv2 = static_cast<Lv2Machine&>(*machine);
        if (!lv2.isLoaded()) return;
        window = new CLv2EditorDlg(context_.song, context_.configuration, slot, lv2, parameterWindows_.edits(), this);
    }
    if (!window) return;
    passKeysOfTheMainWindow(*window);
    parameterWindows_.add(slot, window);
    // The machine's x and y are taken as a point in the view and turned into screen coordinates:
    // with the view's corner at 100, 50 on the screen, a machine at 200, 150 puts the window at
    // 300, 200.
    window->move(view_->mapToGlobal(QPoint(machine->x, machine->y)));
    window->show();
}

// The main window's keys have window context and do not fire while a parameter window is active,
// so that window gets actions of its own, which trigger the main window's Undo and Redo. Escape
// closes it.
void CMainFrame::passKeysOfTheMainWindow(QWidget& window) {
    auto* close = new QAction(&window);
    close->setObjectName("closeWindow");
    close->setShortcut(Qt::Key_Escape);
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
    for (int32_t id : {ID_EDIT_UNDO, ID_EDIT_REDO}) {
        QAction* own = action(id);
        auto* pass = new QAction(&window);
        pass->setObjectName(id == ID_EDIT_UNDO ? "undo" : "redo");
        // Copied once, at opening: Redo brings both its keys, but a later change of the main
        // window's keys would not reach this window.
        pass->setShortcuts(own->shortcuts());
        pass->setShortcutContext(Qt::WindowShortcut);
        connect(pass, &QAction::triggered, own, &QAction::trigger);  // nothing while the history has no step
        window.addAction(pass);
    }
}

void CMainFrame::closeParameterWindow(int32_t slot) { parameterWindows_.close(slot); }

void CMainFrame::closeParameterWindows() { parameterWindows_.closeAll(); }

} // namespace vantor
