/*
 * Creates the windows around the main window and brings them up on request. The two editors and
 * two monitors are built once, hidden, and reused; plug-in parameter windows are made on demand
 * and kept in a table by machine slot. Editor models, sample loads and plug-in parameter changes
 * are all handed the same undo history. Parameter windows also get their own Undo and Redo
 * actions, which trigger those of the main window.
 */
#include "ui/main/tool_windows.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMainWindow>
#include <QUrl>

#include "config/configuration.h"
#include "editor/machines/machine_changes.h"
#include "editor/main_window/wave_load.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "engine/system/messages.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/native/plugin_machine.h"
#include "plugins/vst/vst_machine.h"
#include "ui/dialogs/cpu_monitor_dialog.h"
#include "ui/dialogs/manual_window.h"
#include "ui/editor_view.h"
#include "ui/instruments/instrument_editor_dialog.h"
#include "ui/lv2_editor/lv2_editor_dlg.h"
#include "ui/machine_dialogs/builtin_dialog.h"
#include "ui/midi/midi_monitor_dialog.h"
#include "ui/plugins/frame_machine.h"
#include "ui/vst_editor/vst_editor_dlg.h"
#include "ui/wave/sub_marco.h"
#include "ui/wave/wav_file_dialog.h"

namespace vantor {

ToolWindows::ToolWindows(QMainWindow& window, const StudioContext& context, UndoHistory& history,
                         CEditorView& view, QAction& undo, QAction& redo)
    : window_(window), context_(context), history_(history), view_(view), undo_(undo), redo_(redo) {
    instrumentEditor_ = new CInstrumentEditorDlg(context_.song, &window_);
    instrumentEditor_->hide();
    cpuMonitor_ = new CCpuMonitorDlg(context_.song, &window_);
    cpuMonitor_->hide();
    midiMonitor_ = new CMidiMonitorDlg(context_.configuration.midiInput(), context_.song, context_.messages, &window_);
    midiMonitor_->hide();
    waveEditor_ = new CSubMarco(context_.song, &window_);
    waveEditor_->hide();
    instrumentEditor_->model().setHistory(&history_);
    waveEditor_->model().setHistory(&history_);
    // Each parameter window is given this edits object when it is created, so one callback serves
    // them all. It captures this, and the table it belongs to is a member of the same object.
    parameterWindows_.edits().changed = [this](const ParameterChange& c) {
        recordPluginParameter(&history_, context_.song, c);
    };
}

void ToolWindows::showInstrumentEditor() {
    instrumentEditor_->refresh();
    instrumentEditor_->show();
    instrumentEditor_->raise();
}

void ToolWindows::showWaveEditor() {
    // The last argument is what sets this apart from showCurrentLayer: true brings the editor up,
    // false leaves a hidden one hidden.
    waveEditor_->showLayer(context_.song.currentInstrument, context_.song.currentLayer, true);
}

void ToolWindows::showCurrentLayer() {
    waveEditor_->showLayer(context_.song.currentInstrument, context_.song.currentLayer, false);
}

void ToolWindows::refreshInstrumentEditors() {
    showCurrentLayer();
    instrumentEditor_->refresh();
}

bool ToolWindows::loadWave() {
    const SampleDialog dialog = [this](const FileDialogRequest& request,
                                       const std::function<void(const std::string&)>& preview) {
        return CWavFileDlg(&window_, request, preview).choose();
    };
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments, instead of the free function.
    return vantor::loadWave(context_.song, context_.configuration, dialog, &history_);
}

void ToolWindows::showHelp() {
    // Checked before a viewer is asked, because both the desktop's viewer and the studio's own
    // window need the file.
    if (manualPath_.isEmpty() || !QFileInfo(manualPath_).isReadable()) {
        context_.messages.show("Help failed", "Help", MessageStyle::Ok, MessageIcon::Error);
        return;
    }
    const auto openUrl = openUrl_ ? openUrl_ : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (openUrl(QUrl::fromLocalFile(manualPath_))) return;
    // No viewer on this desktop: the studio shows the manual itself.
    if (!manualWindow_) manualWindow_ = new CManualWindow(manualPath_, &window_);
    // The window is kept for the next call. Its QPointer turns null if the window is destroyed,
    // and a new one is then made.
    manualWindow_->show();
    manualWindow_->raise();
    manualWindow_->activateWindow();
}

void ToolWindows::openParameterWindow(int32_t slot) {
    Machine* machine = context_.song.machine(slot);
    if (!machine) return;
    // Built-in dialogs are modal and are not entered in the table of open windows.
    if (hasBuiltinDialog(machine->type)) {
        openBuiltinDialog(machine->type, slot, context_.song, &window_, &history_);
        return;
    }
    // One window per slot: if it is open already, activate deals with it and nothing new is built.
    if (parameterWindows_.activate(slot)) return;
    Song& song = context_.song;
    Configuration& configuration = context_.configuration;
    QWidget* window = nullptr;
    if (machine->type == MACHINE_PLUGIN) {
        // The machine's type decides which cast is valid, so each cast stays inside the branch
        // that tested for it.
        auto& plugin = static_cast<PluginMachine&>(*machine);
        window = new CFrameMachine(song, configuration, slot, plugin, parameterWindows_.edits(), &window_);
    } else if (isVstType(machine->type)) {
        VstPlugin& plugin = static_cast<VstMachine&>(*machine).plugin();
        // A plug-in that is not loaded gets no window, and the call ends without a message.
        if (!plugin.isLoaded()) return;
        window = new CVstEditorDlg(song, configuration, slot, plugin, parameterWindows_.edits(), &window_);
    } else if (isLv2Type(machine->type)) {
        auto& lv2 = static_cast<Lv2Machine&>(*machine);
        if (!lv2.isLoaded()) return;
        window = new CLv2EditorDlg(song, configuration, slot, lv2, parameterWindows_.edits(), &window_);
    }
    if (!window) return;
    passKeysOfTheMainWindow(*window);
    parameterWindows_.add(slot, window);
    // The machine's position is relative to the view, while a window is moved in screen
    // coordinates. With the view's corner at (100, 80), a machine at (40, 30) opens its window at
    // (140, 110).
    window->move(view_.mapToGlobal(QPoint(machine->x, machine->y)));
    window->show();
}

void ToolWindows::closeWindowsOfRemovedMachines() {
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot)
        if (!context_.song.isActive(slot) && parameterWindows_.isOpen(slot)) parameterWindows_.close(slot);
}

// The main window's shortcuts do not fire while another window is active, so each parameter window
// needs actions of its own.
void ToolWindows::passKeysOfTheMainWindow(QWidget& window) {
    auto* close = new QAction(&window);
    close->setObjectName("closeWindow");
    close->setShortcut(Qt::Key_Escape);
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
    for (QAction* own : {&undo_, &redo_}) {
        auto* pass = new QAction(&window);
        pass->setObjectName(own == &undo_ ? "undo" : "redo");
        // The keys are copied at this moment; a later change to the main window's shortcuts does
        // not reach a window already open.
        pass->setShortcuts(own->shortcuts());
        pass->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(pass, &QAction::triggered, own, &QAction::trigger);  // nothing while the history has no step
        window.addAction(pass);
    }
}

} // namespace vantor
