/*
 * Turns a song slot into the dialog model for the machine in it. makeMachineDialog checks the slot
 * and type, dialogOf picks the model by type number, and dialogFor confirms the machine's class
 * before building it. A failure at any of these steps comes back as null, so callers have one
 * result to test.
 */
#include "editor/machine_dialogs/machine_dialogs.h"

#include "editor/machine_dialogs/delay_dialog.h"
#include "editor/machine_dialogs/distortion_dialog.h"
#include "editor/machine_dialogs/filter_2p_dialog.h"
#include "editor/machine_dialogs/flanger_dialog.h"
#include "editor/machine_dialogs/gainer_dialog.h"
#include "editor/machine_dialogs/master_dialog.h"
#include "editor/machine_dialogs/sampler_dialog.h"
#include "editor/machine_dialogs/vantosc_dialog.h"
#include "engine/song/master.h"
#include "engine/song/song.h"
#include "machines/builtin_effects.h"
#include "sampler/sampler.h"

namespace vantor {

namespace {
template <typename Model, typename Kind>
std::unique_ptr<MachineDialog> dialogFor(Machine& machine) {
    // The type number alone does not prove the class: a placeholder may carry any number.
    auto* kind = dynamic_cast<Kind*>(&machine);
    return kind ? std::make_unique<Model>(*kind) : nullptr;
}
} // namespace

// A range test, so it holds only while the types with dialogs stay numbered in one run. It sees
// the number alone: a placeholder can pass here and still get no dialog.
bool hasMachineDialog(int32_t type) { return type >= MACHINE_MASTER && type <= MACHINE_FLANGER; }

namespace {
std::unique_ptr<MachineDialog> dialogOf(Machine& machine) {
    switch (machine.type) {
    case MACHINE_MASTER: return dialogFor<MasterDialog, Master>(machine);
    case MACHINE_VANTOSC: return dialogFor<VantOscDialog, VantOsc>(machine);
    case MACHINE_DISTORTION: return dialogFor<DistortionDialog, Distortion>(machine);
    case MACHINE_SAMPLER: return dialogFor<SamplerDialog, Sampler>(machine);
    case MACHINE_DELAY: return dialogFor<DelayDialog, Delay>(machine);
    case MACHINE_FILTER_2P: return dialogFor<Filter2pDialog, Filter2p>(machine);
    case MACHINE_GAINER: return dialogFor<GainerDialog, Gainer>(machine);
    case MACHINE_FLANGER: return dialogFor<FlangerDialog, Flanger>(machine);
    default: return nullptr;
    }
}
} // namespace

std::unique_ptr<MachineDialog> makeMachineDialog(Song& song, int32_t type, int32_t slot, UndoHistory* history) {
    Machine* machine = song.machine(slot);
    // The caller's type may be out of date if the slot has since been given another machine.
    if (!machine || machine->type != type) return nullptr;
    std::unique_ptr<MachineDialog> dialog = dialogOf(*machine);
    // The history must be attached before the dialog is handed out, or early changes would go
    // unrecorded.
    if (dialog) dialog->recordInto(history, song, slot);
    return dialog;
}

} // namespace vantor
