/*
 * Moves one machine object between its slot in the song and held_, so that undo and redo bring
 * back the very same object.
 */
#include "editor/machines/held_machine_change.h"

#include "engine/song/song.h"

namespace vantor {

// A machine passed in means the slot was occupied before, although it is already empty by now.
HeldMachineChange::HeldMachineChange(Song& song, int32_t slot, std::unique_ptr<Machine> detached)
    : Change(nullptr, UNDO_REFRESH_MACHINES), song_(song), slot_(slot), held_(std::move(detached)),
      presentBefore_(held_ != nullptr || song.isActive(slot)) {}

HeldMachineChange::~HeldMachineChange() = default;

bool HeldMachineChange::capture() {
    presentAfter_ = song_.isActive(slot_);
    return presentAfter_ != presentBefore_;
}

void HeldMachineChange::put(bool present) {
    if (present == song_.isActive(slot_)) return;
    if (present) {
        if (held_) song_.installMachine(slot_, std::move(held_));
    } else {
        held_ = song_.detachMachine(slot_);
    }
}

} // namespace vantor
