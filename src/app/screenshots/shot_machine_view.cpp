// The machine view with the demo song, the New Machine dialog in both sort orders, and the machine
// properties and connection dialogs.
#include <QRadioButton>
#include <QTreeWidget>
#include <functional>

#include "app/core/long_lived_objects.h"
#include "app/screenshots/screenshot.h"
#include "editor/machines/machine_properties.h"
#include "editor/machines/machine_view_listener.h"
#include "editor/machines/wire_volume.h"
#include "engine/song/song.h"
#include "machines/dummy.h"
#include "ui/editor_view.h"
#include "ui/machines/connection_dlg.h"
#include "ui/machines/machine_properties_dlg.h"
#include "ui/machines/new_machine_dlg.h"

namespace {

using vantor::screenshots::grabWindow;
using vantor::screenshots::ShotContext;

// The first active slot other than the Master whose machine is of the given kind; -1 when none.
int32_t firstMachine(vantor::Song& song, bool generator) {
    for (int32_t slot = 1; slot < vantor::MAX_MACHINES; ++slot)
        if (const vantor::Machine* m = song.machine(slot); m && m->isGenerator() == generator) return slot;
    // Callers must handle -1 before using it as a slot, as the machine properties shot does.
    return -1;
}

// The three example plug-ins as a scan of the plug-in directory lists them.
std::vector<vantor::CatalogueEntry> examplePlugins() {
    // Written out by hand, so the picture does not depend on which plug-ins are installed and no
    // library is loaded.
    return {{0, vantor::MACHINE_PLUGIN, "/usr/lib/vantor/plugins/ember.so", "Ember", "Ember Synth",
             "Ember Synth by Vantor", "VantorAPI 1.0"},
            {1, vantor::MACHINE_PLUGIN, "/usr/lib/vantor/plugins/hall.so", "Hall", "Hall Reverb", "Hall Reverb by Vantor",
             "VantorAPI 1.0"},
            {1, vantor::MACHINE_PLUGIN, "/usr/lib/vantor/plugins/ensemble.so", "Ensemble", "Ensemble Chorus",
             "Ensemble Chorus by Vantor", "VantorAPI 1.0"}};
}

// Without the last two arguments the dialog lists the three example plug-ins and has no notes to
// show.
QImage newMachineDialog(bool byClass, const char* selected,
                        std::function<std::vector<vantor::CatalogueEntry>()> entries = examplePlugins,
                        std::vector<std::string> notes = {}) {
    // The dialog takes functions, not finished lists. The notes lambda holds its own copy of the
    // lines, and entries can be moved because it is not used again here.
    vantor::CNewMachineDlg dialog({std::move(entries), nullptr, [notes] { return notes; }});
    (byClass ? dialog.byClass() : dialog.byType())->setChecked(true);
    // Looked up after the sort order is set, so that the item belongs to the tree as it will be
    // shown. A name that is not found leaves the selection as it was.
    if (QTreeWidgetItem* item = dialog.findItem(selected)) dialog.tree()->setCurrentItem(item);
    return grabWindow(dialog);
}

} // namespace

VANTOR_SCREENSHOT(machineViewDemo, "machine-view-demo") {
    context.loadDemoSong();
    vantor::Studio& s = context.studio();
    vantor::Song& song = s.song();
    auto view = std::make_unique<vantor::CEditorView>(song, s.player(), s.configuration(), context.messages());
    view->resize(1000, 560);
    view->showMachineView();
    // Levels as while the song plays.
    const int32_t levels[] = {17000, 12500, 21312, 9000, 15500, 6000, 19000, 11000, 14000};
    // Counts the machines found, not the slots, so an empty slot uses up no level. There are nine
    // levels; a tenth machine would get 17000 again.
    size_t next = 0;
    for (int32_t slot = 1; slot < vantor::MAX_MACHINES; ++slot)
        if (vantor::Machine* m = song.machine(slot)) m->vu = levels[next++ % std::size(levels)];
    return grabWindow(*view);
}

VANTOR_SCREENSHOT(newMachineByType, "new-machine-by-type") { return newMachineDialog(false, "Ruviv Delay"); }

VANTOR_SCREENSHOT(newMachineByClass, "new-machine-by-class") { return newMachineDialog(true, "Ember Synth"); }

// Two plug-ins whose names meet once cut to 31 characters, and a VST folder that is not there.
VANTOR_SCREENSHOT(newMachineAlike, "new-machine-alike") {
    // Starts from a fresh copy of the examples at each call, so calling it more than once does not
    // pile up the two extra entries.
    const auto entries = [] {
        std::vector<vantor::CatalogueEntry> e = examplePlugins();
        for (const char* file : {"lsp-sc-mb-compressor-mono.so", "lsp-sc-mb-compressor-stereo.so"})
            e.push_back({1, vantor::MACHINE_VST_INSTRUMENT, std::string("/usr/lib/vst/lsp-plugins/") + file,
                         "LSP Sidechain Multiband Compres", "LSP Sidechain Multiband Compres",
                         "VST2 effect by LSP", "1.0"});
        return e;
    };
    // The two added entries differ only in their path, so the name alone would not tell which one
    // to select; the item is looked up by name with the file name in brackets.
    return newMachineDialog(false, "LSP Sidechain Multiband Compres (lsp-sc-mb-compressor-stereo.so)", entries,
                            {"The VST plug-in directory /media/studio/vst does not exist"});
}

VANTOR_SCREENSHOT(machineProperties, "machine-properties") {
    context.loadDemoSong();
    vantor::Song& song = context.studio().song();
    vantor::MachineViewListener quiet;
    // With no generator in the song firstMachine gives -1, and max turns that into slot 1. The
    // listener is declared first so that it outlives the properties object that is given it.
    vantor::MachineProperties properties(song, std::max(firstMachine(song, true), 1), quiet);
    vantor::CMachinePropertiesDlg dialog(properties);
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(machinePropertiesMissingPlugin, "machine-properties-missing-plugin") {
    context.loadDemoSong();
    vantor::Song& song = context.studio().song();
    // The placeholder of a native plug-in the catalogue did not find.
    auto dummy = std::make_unique<vantor::Dummy>(song);
    // The size limit cuts a longer name to fit the array and keeps the closing zero.
    std::snprintf(dummy->name, sizeof dummy->name, "Pad");
    // KeptBlock gets only a bare pointer to these bytes, so the length must be the one the
    // constant gives. The vector lives until the function ends, after the dialog is gone.
    const std::vector<uint8_t> common(vantor::MACHINE_COMMON_FIELDS_SIZE, 0);
    dummy->keep(std::make_unique<vantor::KeptBlock>(vantor::MACHINE_PLUGIN, "native", "string_pad.so",
                                                    vantor::KeptBlock::Parts{}, common.data()));
    // The song owns the placeholder from here on and dummy is empty, so the machine is reached
    // through the returned slot.
    const int32_t slot = song.placeMachine(std::move(dummy), 40, 40);
    vantor::MachineViewListener quiet;
    vantor::MachineProperties properties(song, slot, quiet);
    vantor::CMachinePropertiesDlg dialog(properties);
    return grabWindow(dialog);
}

VANTOR_SCREENSHOT(connectionDialog, "connection-dialog") {
    context.loadDemoSong();
    vantor::Song& song = context.studio().song();
    // The first wire of the song, at -6 dB.
    for (int32_t slot = 1; slot < vantor::MAX_MACHINES; ++slot) {
        const vantor::Machine* m = song.machine(slot);
        // The test of m in the condition skips an empty slot without entering the loop, so the
        // body may use m freely.
        for (int32_t k = 0; m && k < vantor::MAX_CONNECTIONS; ++k) {
            if (!m->outputConnected[k]) continue;
            vantor::WireVolume wire(song, slot, k);
            wire.setPosition(64);
            // A second WireVolume, made after the change, so that the dialog starts from what the
            // song now holds for this wire.
            vantor::WireVolume shown(song, slot, k);
            vantor::CConnectionDlg dialog(shown);
            return grabWindow(dialog);
        }
    }
    // Reached when no slot from 1 up has a connected output; the empty image counts as a failed
    // shot.
    return {};
}
