// An LV2 machine's parameter window over Debian plug-ins: the knob panel over an mda effect's
// controls (offscreen), an x42 plug-in's own UI embedded (on an X server), and the preset dialog
// with an mda effect's own presets beside the file's.
#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "app/core/long_lived_objects.h"
#include "app/screenshots/screenshot.h"
#include "engine/song/machine_type.h"
#include "engine/song/song.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/lv2/lv2_preset_target.h"
#include "editor/plugin_windows/preset_dialog_model.h"
#include "ui/plugins/preset_dialog.h"
#include "ui/lv2_editor/lv2_editor_dlg.h"
#include "ui/plugins/parameter_window_table.h"

namespace {

using vantor::screenshots::ShotContext;

vantor::CLv2EditorDlg* openWindow(ShotContext& context, vantor::ParameterWindowTable& table, const char* uri,
                                  const char* package) {
    vantor::Song& song = context.studio().song();
    song.newSong();
    if (!song.createMachine(vantor::MACHINE_LV2_EFFECT, 200, 150, uri)) {
        std::fprintf(stderr, "vantor-screenshots: %s does not load (package %s)\n", uri, package);
        return nullptr;
    }
    const int32_t slot = song.selectedMachine;
    auto& machine = static_cast<vantor::Lv2Machine&>(*song.machine(slot));
    auto* window = new vantor::CLv2EditorDlg(song, context.studio().configuration(), slot, machine, table.edits());
    table.add(slot, window);
    return window;
}

} // namespace

VANTOR_SCREENSHOT(lv2EditorKnobs, "lv2-editor-knobs") {
    vantor::ParameterWindowTable table;
    vantor::CLv2EditorDlg* window = openWindow(context, table, "http://drobilla.net/plugins/mda/Delay", "mda-lv2");
    return window ? vantor::screenshots::grabWindow(*window) : QImage();
}

// The plug-in draws into its own window, which grab() does not see: the screen's pixels are taken.
VANTOR_SCREENSHOT(lv2EditorOwn, "x11-lv2-editor-own") {
    vantor::ParameterWindowTable table;
    vantor::CLv2EditorDlg* window = openWindow(context, table, "http://gareus.org/oss/lv2/balance", "x42-plugins");
    if (!window) return {};
    return vantor::screenshots::grabScreenOf(*window);
}

VANTOR_SCREENSHOT(lv2PresetDialog, "lv2-preset-dialog") {
    vantor::ParameterWindowTable table;
    vantor::CLv2EditorDlg* window = openWindow(context, table, "http://drobilla.net/plugins/mda/ThruZero", "mda-lv2");
    QTemporaryDir folder;
    if (!window || !folder.isValid()) return {};
    vantor::Lv2PresetTarget target(window->model().machine().plugin(), folder.path().toStdString());
    vantor::PresetDialogModel model(target, context.messages());
    model.setOwnPresets(window->model().dialogPresets());
    model.open();
    for (const char* name : {"Slow Sweep", "Wide Flange"}) model.save(name);
    model.open();
    vantor::CPresetDialog dialog(model, folder.path().toStdString());
    dialog.names().setCurrentRow(3);
    return vantor::screenshots::grabWindow(dialog);
}
