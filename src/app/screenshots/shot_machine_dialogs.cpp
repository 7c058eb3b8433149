// The built-in machines' dialogs, each over a freshly made machine of its type.
#include "app/core/long_lived_objects.h"
#include "app/screenshots/screenshot.h"
#include "engine/song/song.h"
#include "machines/flanger.h"
#include "ui/machine_dialogs/builtin_dialog.h"
#include "ui/machine_dialogs/builtin_machine_dlg.h"

namespace {

using vantor::screenshots::ShotContext;

// The dialog of a new machine of `type` (the Master is there already), after `prepare` has set it up.
template <typename Prepare>
QImage shotOf(ShotContext& context, int32_t type, Prepare prepare) {
    vantor::Song& song = context.studio().song();
    song.newSong();
    // The Master sits in slot 0 even in a new song, so its shot creates nothing.
    int32_t slot = 0;
    if (type != vantor::MACHINE_MASTER) {
        // An empty image tells the main program that the shot failed; it reports the name and goes
        // on with the next one.
        if (!song.createMachine(type, 200, 150, "")) return {};
        // The slot of the new machine is read from the song's selection, so this must come before
        // anything else selects a machine.
        slot = song.selectedMachine;
    }
    // Runs before the dialog is built, so that its controls start from the prepared values.
    prepare(*song.machine(slot));
    std::unique_ptr<vantor::CBuiltinMachineDlg> dialog = vantor::createBuiltinDialog(type, slot, song, nullptr);
    return dialog ? vantor::screenshots::grabWindow(*dialog) : QImage();
}

// For machines shown with the values they are created with: the prepare step does nothing.
QImage shotOf(ShotContext& context, int32_t type) {
    return shotOf(context, type, [](vantor::Machine&) {});
}

} // namespace

VANTOR_SCREENSHOT(masterDialog, "machine-dialog-master") {
    return shotOf(context, vantor::MACHINE_MASTER, [](vantor::Machine& m) { m.dryLevel = 192; });
}
VANTOR_SCREENSHOT(gainerDialog, "machine-dialog-gainer") { return shotOf(context, vantor::MACHINE_GAINER); }
VANTOR_SCREENSHOT(distortionDialog, "machine-dialog-distortion") {
    return shotOf(context, vantor::MACHINE_DISTORTION);
}
VANTOR_SCREENSHOT(vantOscDialog, "machine-dialog-vantosc") { return shotOf(context, vantor::MACHINE_VANTOSC); }
VANTOR_SCREENSHOT(samplerDialog, "machine-dialog-sampler") { return shotOf(context, vantor::MACHINE_SAMPLER); }
VANTOR_SCREENSHOT(delayDialog, "machine-dialog-delay") { return shotOf(context, vantor::MACHINE_DELAY); }
VANTOR_SCREENSHOT(filter2pDialog, "machine-dialog-2p-filter") { return shotOf(context, vantor::MACHINE_FILTER_2P); }
VANTOR_SCREENSHOT(flangerDialog, "machine-dialog-flanger") {
    // The cast holds because shotOf passes in the machine it has just created as MACHINE_FLANGER;
    // the type and the cast must change together.
    return shotOf(context, vantor::MACHINE_FLANGER,
                  [](vantor::Machine& m) { static_cast<vantor::Flanger&>(m).applyPreset(1); });
}
