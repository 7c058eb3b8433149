#pragma once
#include <cstdint>
#include <optional>

#include "editor/machines/machine_geometry.h"
#include "editor/machines/machine_view_listener.h"
#include "editor/pseudo_random.h"

namespace vantor {

class Song;
class UndoHistory;

// The machine view's model: the pointer gestures on machines and wires, machine creation from the
// New Machine dialog (double click and F9) and the right press that opens a machine's properties.
// Works on the Song in place, user-interface thread only. Single fields (position, pan, mute,
// bypass, solo) are plain writes the audio thread reads at its next chunk; wiring, removing wires,
// filling bus entries and deleting machines hold the song's lock.
class MachineView {
public:
    explicit MachineView(Song& song);
    MachineView(const MachineView&) = delete;
    MachineView& operator=(const MachineView&) = delete;

    void setListener(MachineViewListener* listener) { listener_ = listener ? listener : &noListener_; }
    // Where its edits are recorded as undo steps (none: not recorded). A drag is one step.
    void setHistory(UndoHistory* history) { history_ = history; }
    UndoHistory* history() const { return history_; }

    // The lowest active slot whose box contains the point, or -1.
    int32_t hitMachine(int32_t x, int32_t y) const;

    // Pointer, in view pixels. `shift` and the buttons are the state at the event.
    void pointerDown(int32_t x, int32_t y, bool shift);
    void pointerMove(int32_t x, int32_t y, bool leftButton, bool shift);
    void pointerUp(int32_t x, int32_t y);
    void doubleClick(int32_t x, int32_t y);
    void rightPointerDown(int32_t x, int32_t y);
    // "Add machine" (F9): the New Machine dialog, the machine at `pointer` when given (the pointer
    // over the view), else at a pseudo-random place.
    void addMachine(std::optional<ViewPoint> pointer = std::nullopt);
    // Whether a new generator or effect is wired to the Master while the Master has an input free
    // (the creation and the wire are one step). Off: new machines stand unwired.
    void setWireNewMachines(bool on) { wireNewMachines_ = on; }
    // A wire drawn from `source` to `target` (the end of a Shift-drag): one undo step, under the
    // song's lock; "Machine connection failed!" and false when the song refuses it. The Master
    // starts no wire, and no machine is wired to itself.
    bool connectMachines(int32_t source, int32_t target);

    // The gesture in progress, for drawing.
    bool drawingWire() const { return wireSource_ >= 0; }
    ViewPoint rubberBandStart() const { return bandStart_; }
    ViewPoint rubberBandEnd() const { return pointer_; }
    int32_t grabbedMachine() const { return grabbed_; }
    bool draggingPan() const { return panDrag_; }

private:
    void clearGesture();
    void dragPan(Machine& machine, int32_t x);
    void openConnectionsAt(int32_t x, int32_t y);
    // The machine the New Machine dialog chooses, at (x, y); `selectAnyBus` selects the bus the new
    // machine took whatever its kind (F9) instead of a generator's only.
    void createChosenMachine(int32_t x, int32_t y, bool selectAnyBus);

    Song& song_;
    MachineViewListener noListener_;
    MachineViewListener* listener_ = &noListener_;
    PseudoRandom random_;
    UndoHistory* history_ = nullptr;
    bool wireNewMachines_ = false;
    uint64_t drag_ = 0;  // counts the drags, so that the moves of one merge into one step

    int32_t grabbed_ = -1;
    int32_t grabDx_ = 0, grabDy_ = 0;
    bool panDrag_ = false;
    int32_t wireSource_ = -1;
    ViewPoint bandStart_;
    ViewPoint pointer_;
};

} // namespace vantor
