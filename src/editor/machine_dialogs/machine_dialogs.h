#pragma once
#include <cstdint>
#include <memory>

#include "editor/machine_dialogs/machine_dialog.h"

namespace vantor {

class Song;
class UndoHistory;

// True for the machine types that have a built-in dialog: the Master and the seven built-in machines
// (types 0..7). The Dummy and the plug-in types have none.
bool hasMachineDialog(int32_t type);

// The dialog model for the machine in `slot`, not yet opened. Null when the slot is empty, the type
// has no dialog, or the slot holds a machine of another type.
// Its changes are recorded in `history` when one is given.
std::unique_ptr<MachineDialog> makeMachineDialog(Song& song, int32_t type, int32_t slot, UndoHistory* history = nullptr);

} // namespace vantor
