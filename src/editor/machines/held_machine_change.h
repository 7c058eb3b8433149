#pragma once
#include <cstdint>
#include <memory>

#include "editor/undo/change.h"

namespace vantor {

class Machine;
class Song;

// A machine in a slot kept as the object itself, for the machines that cannot be built again from
// their song-file record (VST machines, whose plug-in stays open). While the machine is out of the
// song the change owns it: undo and redo detach it and install the same object again, taking the
// song lock as deletion does. Wires to it and its bus entry are other changes of the same step (as
// for MachineSlotChange); its own wires stay with it. A change dropped from the history destroys a
// machine it holds there, on the user-interface thread and not under the song lock.
class HeldMachineChange final : public Change {
public:
    // Recorded before a creation (the slot is empty), or after a deletion with the detached machine.
    HeldMachineChange(Song& song, int32_t slot, std::unique_ptr<Machine> detached = nullptr);
    ~HeldMachineChange() override;
    bool capture() override;
    void revert() override { put(presentBefore_); }
    void apply() override { put(presentAfter_); }
    size_t bytes() const override { return sizeof(*this); }

private:
    void put(bool present);

    Song& song_;
    int32_t slot_;
    std::unique_ptr<Machine> held_;
    bool presentBefore_;
    bool presentAfter_ = false;
};

} // namespace vantor
