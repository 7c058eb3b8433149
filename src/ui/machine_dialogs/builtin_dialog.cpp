/*
 * Maps a machine type to its dialog class. The model is made first and decides whether there is a
 * dialog at all; the matching class then takes ownership of it. openBuiltinDialog builds on the
 * same path and adds only the modal run.
 */
#include "ui/machine_dialogs/builtin_dialog.h"

#include "editor/machine_dialogs/machine_dialogs.h"
#include "engine/song/machine_type.h"
#include "ui/machine_dialogs/delay_dlg.h"
#include "ui/machine_dialogs/distortion_dlg.h"
#include "ui/machine_dialogs/filter_2p_dlg.h"
#include "ui/machine_dialogs/flanger_dlg.h"
#include "ui/machine_dialogs/gainer_dlg.h"
#include "ui/machine_dialogs/master_dlg.h"
#include "ui/machine_dialogs/sampler_dlg.h"
#include "ui/machine_dialogs/vantosc_dlg.h"

namespace vantor {

bool hasBuiltinDialog(int32_t type) { return hasMachineDialog(type); }

std::unique_ptr<CBuiltinMachineDlg> createBuiltinDialog(int32_t type, int32_t slot, Song& song, QWidget* parent,
                                                        UndoHistory* history) {
    // Made before the type is looked at, so a null model ends the call without any widget being
    // created.
    std::unique_ptr<MachineDialog> model = makeMachineDialog(song, type, slot, history);
    if (!model) return nullptr;
    switch (type) {
    case MACHINE_MASTER: return std::make_unique<CMasterDlg>(std::move(model), parent);
    case MACHINE_VANTOSC: return std::make_unique<CVantOscDlg>(std::move(model), parent);
    case MACHINE_DISTORTION: return std::make_unique<CDistortionDlg>(std::move(model), parent);
    case MACHINE_SAMPLER: return std::make_unique<CSamplerDlg>(std::move(model), parent);
    case MACHINE_DELAY: return std::make_unique<CDelayDlg>(std::move(model), parent);
    case MACHINE_FILTER_2P: return std::make_unique<CFilter2pDlg>(std::move(model), parent);
    case MACHINE_GAINER: return std::make_unique<CGainerDlg>(std::move(model), parent);
    case MACHINE_FLANGER: return std::make_unique<CFlangerDlg>(std::move(model), parent);
    // A type needs a case here as well as a model; without one the model is destroyed on return
    // and the caller gets null.
    default: return nullptr;
    }
}

bool openBuiltinDialog(int32_t type, int32_t slot, Song& song, QWidget* parent, UndoHistory* history) {
    std::unique_ptr<CBuiltinMachineDlg> dialog = createBuiltinDialog(type, slot, song, parent, history);
    if (!dialog) return false;
    // Blocks until the dialog closes. The unique_ptr then deletes it, which also takes it off its
    // parent's list of children.
    dialog->exec();
    return true;
}

} // namespace vantor
