/*
 * Turns pointer presses, moves and releases into edits of the song's machines, and creates
 * machines from the dialog's choice. pointerDown decides what a press starts and keeps it in the
 * gesture fields; pointerMove follows that gesture, and pointerUp clears it and connects the wire
 * if one was begun. The edits made here open an UndoStep and call the matching record function
 * before they write, with the song's lock taken inside the step for wiring. Redraws and dialogs go
 * out through the listener, and a dialog can change the song before it returns.
 */
#include "editor/machines/machine_view.h"

#include <cstdio>
#include <mutex>

#include "editor/machines/machine_changes.h"
#include "editor/machines/machine_flags.h"
#include "editor/machines/machine_properties.h"
#include "editor/machines/wire_volume.h"
#include "engine/system/messages.h"
#include "editor/undo/undo_step.h"
#include "engine/song/song.h"
#include "machines/dummy.h"

namespace vantor {

namespace {

std::string positionText(const Machine& m) {
    char text[64];
    std::snprintf(text, sizeof text, "%s (%d,%d)", m.name, m.x, m.y);
    return text;
}

// Pan 64 is the centre and each unit is 0.78125 percent: pan 32 reads 75% Left / 25% Right, and
// pan 128 reads 0% Left / 100% Right.
std::string panText(const Machine& m) {
    char text[80];
    const int32_t pan = m.pan;
    if (pan == 64)
        std::snprintf(text, sizeof text, "%s pan: Center", m.name);
    else
        std::snprintf(text, sizeof text, "%s pan: %.0f%% Left / %.0f%% Right", m.name, 100.0 - pan * 0.78125,
                      pan * 0.78125);
    return text;
}

} // namespace

MachineView::MachineView(Song& song) : song_(song) {}

int32_t MachineView::hitMachine(int32_t x, int32_t y) const {
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
        const Machine* m = song_.machine(slot);
        if (m && machine_zone::inBox(x - m->x, y - m->y)) return slot;
    }
    return -1;
}

// drag_ is left alone: it must go on counting so that a later drag gets a merge key of its own.
void MachineView::clearGesture() {
    grabbed_ = -1;
    grabDx_ = grabDy_ = 0;
    panDrag_ = false;
    wireSource_ = -1;
}

// The order of the tests decides the gesture: Shift first, then empty ground, the pan band and the
// buttons; the rest of the box moves the machine. Shift on the Master or on empty ground starts
// nothing.
void MachineView::pointerDown(int32_t x, int32_t y, bool shift) {
    if (song_.machinesBusy) return;
    clearGesture();
    pointer_ = {x, y};
    const int32_t slot = hitMachine(x, y);
    if (shift) {
        if (slot > 0) {
            wireSource_ = slot;
            bandStart_ = boxCentre(*song_.machine(slot));
        }
        return;
    }
    if (slot < 0) {
        openConnectionsAt(x, y);
        return;
    }
    Machine& m = *song_.machine(slot);
    // A placeholder says which plug-in is missing.
    if (const KeptBlock* kept = keptBlockOf(&m); kept && kept->namesPlugin()) listener_->showStatusText(kept->missingText());
    grabDx_ = x - m.x;
    grabDy_ = y - m.y;
    // Counted before the first dragPan, so that this drag's steps do not share a merge key with
    // the drag before.
    ++drag_;
    if (machine_zone::inPanBand(grabDy_)) {
        // dragPan records and redraws grabbed_, so it is set before the call. The Master gets here
        // too: dragPan returns at once for it, and panDrag_ keeps later moves from shifting its
        // box.
        panDrag_ = true;
        grabbed_ = slot;
        dragPan(m, x);
        return;
    }
    // A press on a button returns with grabbed_ still -1, so the machine is not held for dragging.
    if (slot != 0 && machine_zone::inButtonColumn(grabDx_)) {
        if (machine_zone::inMuteButton(grabDy_)) {
            UndoStep step(history_, "Mute");
            recordFlags(step, song_);
            setMachineMute(song_, slot, !m.mute);
            listener_->redrawMachine(slot);
            return;
        }
        if (!m.isGenerator() && machine_zone::inBypassButton(grabDy_)) {
            UndoStep step(history_, "Bypass");
            recordFlags(step, song_);
            setMachineBypass(song_, slot, !m.bypass);
            listener_->redrawMachine(slot);
            return;
        }
        if (m.isGenerator() && machine_zone::inSoloButton(grabDy_)) {
            UndoStep step(history_, "Solo");
            recordFlags(step, song_);
            // Pressing Solo on the machine that is already soloMachine passes false; on another
            // machine it passes true.
            setMachineSolo(song_, slot, song_.soloMachine != slot);
            listener_->redrawFull();
            return;
        }
    }
    grabbed_ = slot;
}

// The search goes on after a dialog closes, so wires whose handles overlap at the point open one
// after another.
void MachineView::openConnectionsAt(int32_t x, int32_t y) {
    bool opened = false;
    for (int32_t slot = 0; slot < MAX_MACHINES; ++slot) {
        for (int32_t k = 0; k < MAX_CONNECTIONS; ++k) {
            // A dialog before may have deleted the machine or this wire.
            const Machine* m = song_.machine(slot);
            if (!m || !m->outputConnected[k]) continue;
            const ViewPoint handle{m->wirePoints[k].x, m->wirePoints[k].y};
            if (!handleContains(handle, x, y)) continue;
            WireVolume wire(song_, slot, k);
            if (!wire.valid()) continue;
            wire.setHistory(history_);
            listener_->editConnection(wire);
            opened = true;
        }
    }
    if (opened) listener_->redrawFull();
}

void MachineView::dragPan(Machine& m, int32_t x) {
    if (m.type == MACHINE_MASTER) return;
    UndoStep step(history_, "Pan", undoMergeKey(UNDO_RUN_DRAG, drag_));
    recordPan(step, song_, grabbed_);
    m.SetPan(x - m.x - PAN_POINTER_OFFSET);
    listener_->showStatusText(panText(m));
    listener_->redrawMachine(grabbed_);
}

void MachineView::pointerMove(int32_t x, int32_t y, bool leftButton, bool shift) {
    if (!leftButton) return;
    pointer_ = {x, y};
    if (wireSource_ >= 0) {
        // Letting go of Shift stops only the band's redraw; wireSource_ stays set, and the release
        // still connects the wire.
        if (shift) listener_->redrawRubberBand();
        return;
    }
    Machine* m = song_.machine(grabbed_);
    if (!m) return;
    if (panDrag_) {
        dragPan(*m, x);
        return;
    }
    UndoStep step(history_, "Move Machine", undoMergeKey(UNDO_RUN_DRAG, drag_));
    recordPosition(step, song_, grabbed_);
    // Taking off the grab offset keeps the pressed point under the pointer: pressed 10 to the
    // right of m->x, a move to x = 250 puts the machine at 240.
    m->x = x - grabDx_;
    m->y = y - grabDy_;
    listener_->showStatusText(positionText(*m));
    listener_->redrawFull();
}

void MachineView::pointerUp(int32_t x, int32_t y) {
    // Saved first because clearGesture resets it. A release on empty ground or on the source
    // itself skips connectMachines, so it shows no failure message.
    const int32_t source = wireSource_;
    clearGesture();
    if (source < 0) return;
    const int32_t target = hitMachine(x, y);
    if (target >= 0 && target != source) connectMachines(source, target);
    listener_->redrawFull();
}

bool MachineView::connectMachines(int32_t source, int32_t target) {
    bool connected = false;
    if (source > 0 && target != source && song_.machine(source) && song_.machine(target)) {
        UndoStep step(history_, "Connect Machines");
        recordWiring(step, song_, source);
        recordWiring(step, song_, target);
        std::lock_guard guard(song_.songLock);
        connected = song_.connect(source, target);
    }
    // The block above has ended, so songLock is not held while the message is up.
    if (!connected)
        song_.messages().show("Machine connection failed!", "Error!", MessageStyle::Ok, MessageIcon::Error);
    return connected;
}

void MachineView::doubleClick(int32_t x, int32_t y) {
    if (song_.machinesBusy) return;
    // Drops what the first press of the double click grabbed, so that later moves do not drag it.
    clearGesture();
    const int32_t slot = hitMachine(x, y);
    if (slot >= 0)
        listener_->openParameterWindow(slot);
    else
        createChosenMachine(x, y, false);
}

void MachineView::addMachine(std::optional<ViewPoint> pointer) {
    if (pointer) {
        createChosenMachine(pointer->x, pointer->y, true);
        return;
    }
    // Two named values fix the order of the draws, which call arguments would leave open: the
    // first gives y, the second x.
    const int32_t r1 = random_.next();
    const int32_t r2 = random_.next();
    createChosenMachine(r2 / 64, r1 / 80, true);
}

void MachineView::createChosenMachine(int32_t x, int32_t y, bool selectAnyBus) {
    const std::optional<NewMachineChoice> choice = listener_->chooseNewMachine();
    if (!choice || choice->type < 0) return;
    listener_->pauseAudio();
    // A machine no bus entry could name is not created: the kind's 64 entries are all in use.
    const int32_t bus = choice->generator ? song_.firstFreeGeneratorBus() : song_.firstFreeEffectBus();
    bool created = false;
    {
        UndoStep step(history_, "New Machine");
        recordSlot(step, song_, nextMachineSlot(song_), choice->type);
        recordBuses(step, song_);
        // After the slot: a redo publishes the machine before the Master reads from it.
        if (wireNewMachines_) recordWiring(step, song_, 0);
        // A negative bus stops the && before createMachine, so no machine is made that would then
        // have no bus entry.
        created =
            bus >= 0 && song_.createMachine(choice->type, x, y, choice->path.empty() ? nullptr : choice->path.c_str());
        if (created) {
            const int32_t slot = song_.selectedMachine;
            {
                std::lock_guard guard(song_.songLock);
                (choice->generator ? song_.generatorBus : song_.effectBus)[bus] = static_cast<uint8_t>(slot);
                // connect refuses a Master whose inputs are all taken; the machine then stands unwired.
                const Machine* made = song_.machine(slot);
                // Only a machine without a wire at either end is connected, so one that already
                // has wiring keeps it as it is.
                if (wireNewMachines_ && made && made->inputCount + made->outputCount == 0 &&
                    (made->isGenerator() || made->isEffectKind()))
                    song_.connect(slot, 0);
            }
            if (choice->generator || selectAnyBus) song_.selectedGeneratorBus = bus;
        }
    }
    // Shown once the undo step has closed. The calls below run after a failure too, so the audio
    // paused above is resumed either way.
    if (!created) song_.messages().show("Machine Creation Failed", "Error!", MessageStyle::Ok, MessageIcon::Error);
    listener_->machinesChanged();
    listener_->resumeAudio();
    listener_->redrawFull();
}

void MachineView::rightPointerDown(int32_t x, int32_t y) {
    if (song_.machinesBusy) return;
    clearGesture();
    const int32_t slot = hitMachine(x, y);
    if (slot <= 0) return;
    MachineProperties properties(song_, slot, *listener_);
    properties.setHistory(history_);
    const bool accepted = listener_->editMachineProperties(properties);
    // Called after Cancel as well, because a confirmed deletion is carried out whatever the
    // dialog's result.
    properties.finish(accepted);
}

} // namespace vantor
