#pragma once
#include <cstdint>
#include <vector>

#include "editor/plugin_windows/parameter_edits.h"
#include "editor/undo/change.h"

namespace vantor {

class Machine;
class Song;
class UndoHistory;
class UndoStep;

// The pieces of the machine graph an edit of the machine view changes, for its undo step. Each is
// found by slot when it is written back, never by pointer, since a machine deleted and brought back
// is a new object. Record them before the edit makes its writes.

// A machine's position (a drag records it at every move; the moves of one drag merge).
void recordPosition(UndoStep& step, Song& song, int32_t slot);
// A machine's pan, written back through SetPan.
void recordPan(UndoStep& step, Song& song, int32_t slot);
// A machine's name.
void recordName(UndoStep& step, Song& song, int32_t slot);
// Every machine's mute and bypass flags and the soloed machine: what Mute, Bypass and Solo change.
void recordFlags(UndoStep& step, Song& song);
// A machine's wire slots, their volumes and counts, written under the song lock.
void recordWiring(UndoStep& step, Song& song, int32_t slot);
// A machine's wiring and that of every machine wired to it.
void recordWiringAround(UndoStep& step, Song& song, int32_t slot);
// A built-in machine's whole state as the song file stores it (its parameters), written back by
// reading that record again under the song lock. Not for plug-in machines.
void recordMachineState(UndoStep& step, Song& song, int32_t slot, uint32_t refresh = UNDO_REFRESH_MACHINES);
// The generator and effect bus maps, written under the song lock.
void recordBuses(UndoStep& step, Song& song);

// Whether a machine of the type can be built again from what the song file stores of it (every
// type but the VST ones, whose plug-in state lives in the song's shared table, and the LV2 ones,
// whose plug-in is kept rather than instantiated again).
bool rebuildableType(int32_t type);
// The same for a machine itself: a Dummy keeping the block of a machine it stands in for is kept.
bool rebuildableMachine(const Machine& machine);
// The slot a new machine takes: the lowest free one after the Master's (-1 when there is none).
int32_t nextMachineSlot(const Song& song);
// Records the slot a machine of the type is about to be created in: as its song-file record where
// the type can be rebuilt from it, as the machine object itself otherwise (HeldMachineChange).
void recordSlot(UndoStep& step, Song& song, int32_t slot, int32_t type);

// The machine in one slot as a whole: none, or the machine as the song file stores it, with its
// wiring. Undoing a deletion builds the machine again in its slot with its name, parameters and
// plug-in data; undoing a creation deletes it (both publish under the song lock as the originals).
class MachineSlotChange final : public Change {
public:
    MachineSlotChange(Song& song, int32_t slot);
    bool capture() override;
    void revert() override { put(before_); }
    void apply() override { put(after_); }
    size_t bytes() const override { return sizeof(*this) + before_.capacity() + after_.capacity(); }

private:
    std::vector<uint8_t> snapshot() const;
    void put(const std::vector<uint8_t>& state);

    Song& song_;
    int32_t slot_;
    std::vector<uint8_t> before_;
    std::vector<uint8_t> after_;
};

// A plug-in parameter a window changed (as ParameterEdits reports it), as a step of its own; the
// moves of one knob in a row are one step. Native parameters are written back through the machine's
// setParameter, VST ones as the plug-in's own floats through the plug-in's setParameter; both take
// the song lock as the edit did.
void recordPluginParameter(UndoHistory* history, Song& song, const ParameterChange& change);

} // namespace vantor
