// A VST machine's parameter window over a Debian DPF plug-in: its generic form beside the knob panel
// (offscreen, where the plug-in's own editor cannot be hosted), and its own editor (on an X server).
#include <QApplication>
#include <cstdio>
#include <string>

#include "app/core/long_lived_objects.h"
#include "app/screenshots/screenshot.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "plugins/vst/vst_machine.h"
#include "ui/plugins/parameter_window_table.h"
#include "ui/vst_editor/vst_editor_dlg.h"

namespace {

using vantor::screenshots::ShotContext;

const char* const DPF_PLUGIN = "/usr/lib/vst/3BandEQ-vst.so";

// The window of a fresh VST effect machine holding the DPF plug-in (null when it does not load).
vantor::CVstEditorDlg* openWindow(ShotContext& context, vantor::ParameterWindowTable& table) {
    vantor::Song& song = context.studio().song();
    song.newSong();
    if (!song.createMachine(vantor::MACHINE_VST_EFFECT, 200, 150, DPF_PLUGIN)) {
        std::fprintf(stderr, "vantor-screenshots: %s does not load (package dpf-plugins-vst)\n", DPF_PLUGIN);
        return nullptr;
    }
    const int32_t slot = song.selectedMachine;
    auto& machine = static_cast<vantor::VstMachine&>(*song.machine(slot));
    machine.plugin().setParameter(0, 0.7f);
    auto* window = new vantor::CVstEditorDlg(song, context.studio().configuration(), slot, machine.plugin(),
                                             table.edits());
    table.add(slot, window);
    return window;
}

} // namespace

VANTOR_SCREENSHOT(vstEditorGeneric, "vst-editor-generic") {
    vantor::ParameterWindowTable table;
    vantor::CVstEditorDlg* window = openWindow(context, table);
    return window ? vantor::screenshots::grabWindow(*window) : QImage();
}

// The plug-in draws into its own window, which grab() does not see: the screen's pixels are taken.
VANTOR_SCREENSHOT(vstEditorOwn, "x11-vst-editor-own") {
    vantor::ParameterWindowTable table;
    vantor::CVstEditorDlg* window = openWindow(context, table);
    if (!window) return {};
    return vantor::screenshots::grabScreenOf(*window);
}
