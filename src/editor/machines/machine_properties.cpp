/*
 * Holds the state behind one machine's properties dialog. Mute, bypass and solo are written to the
 * song at once, each as an undo step of its own, while the name and a deletion wait for finish.
 * confirmDelete only stores the answer in delete_, so it has to run before finish to have an
 * effect. The machine is looked up by slot on each call, and an empty slot reads as all flags off.
 */
#include "editor/machines/machine_properties.h"

#include "editor/machines/held_machine_change.h"
#include "editor/machines/machine_changes.h"
#include "editor/machines/machine_flags.h"
#include "editor/machines/machine_view_listener.h"
#include "editor/undo/undo_step.h"
#include "engine/system/messages.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "machines/dummy.h"

namespace vantor {

MachineProperties::MachineProperties(Song& song, int32_t slot, MachineViewListener& listener)
    : song_(&song), slot_(slot), listener_(&listener) {
    if (const Machine* m = song.machine(slot)) name_ = edited_ = m->name;
}

std::string MachineProperties::caption() const { return name_ + " Properties"; }

std::string MachineProperties::missingPlugin() const {
    const KeptBlock* kept = keptBlockOf(song_->machine(slot_));
    return kept && kept->namesPlugin() ? kept->missingText() : std::string();
}

bool MachineProperties::mute() const {
    const Machine* m = song_->machine(slot_);
    return m && m->mute;
}

bool MachineProperties::bypass() const {
    const Machine* m = song_->machine(slot_);
    return m && m->bypass;
}

bool MachineProperties::solo() const { return song_->soloMachine == slot_; }

bool MachineProperties::showsBypass() const {
    const Machine* m = song_->machine(slot_);
    return m && !m->isGenerator();
}

bool MachineProperties::showsSolo() const {
    const Machine* m = song_->machine(slot_);
    return m && m->isGenerator();
}

void MachineProperties::setMute(bool mute) {
    {
        // The inner block ends the step before the listener is asked to redraw.
        UndoStep step(history_, "Mute");
        recordFlags(step, *song_);
        setMachineMute(*song_, slot_, mute);
    }
    listener_->redrawMachine(slot_);
}

void MachineProperties::setBypass(bool bypass) {
    {
        UndoStep step(history_, "Bypass");
        recordFlags(step, *song_);
        setMachineBypass(*song_, slot_, bypass);
    }
    listener_->redrawMachine(slot_);
}

void MachineProperties::setSolo(bool solo) {
    {
        UndoStep step(history_, "Solo");
        recordFlags(step, *song_);
        setMachineSolo(*song_, slot_, solo);
    }
    // Solo changes the mute flag of other generators as well, so redrawing this one box would not
    // be enough.
    listener_->redrawFull();
}

bool MachineProperties::confirmDelete() {
    delete_ = song_->messages().show("Are you sure?", "Delete Machine", MessageStyle::YesNo, MessageIcon::Question) ==
              MessageButton::Yes;
    return delete_;
}

void MachineProperties::finish(bool accepted) {
    Machine* m = song_->machine(slot_);
    if (!m) return;
    if (accepted) {
        UndoStep step(history_, "Rename Machine");
        recordName(step, *song_, slot_);
        setTextWholeCharacters(m->name, edited_);
        listener_->showStatusText(m->name);
        listener_->machinesChanged();
    }
    // Checked apart from `accepted`: a confirmed deletion goes ahead even when the dialog's name
    // was not accepted.
    if (delete_) {
        listener_->closeParameterWindow(slot_);
        // Asked once, while the machine still exists, so that both tests below take the same path.
        const bool rebuildable = rebuildableMachine(*m);
        {
            UndoStep step(history_, "Delete Machine");
            // The snapshot needs the machine still in its slot, and the wiring, buses and flags
            // below are likewise recorded before the removal touches them.
            if (rebuildable) step.record<MachineSlotChange>(*song_, slot_);
            recordWiringAround(step, *song_, slot_);
            recordBuses(step, *song_);
            recordFlags(step, *song_);
            // A new machine in this slot must not come up soloed.
            if (song_->soloMachine == slot_) song_->soloMachine = 0;
            if (rebuildable) {
                song_->deleteMachine(slot_);
            } else {
                // The step keeps the machine, its plug-in open, to put it back.
                std::unique_ptr<Machine> detached = song_->detachMachine(slot_);
                // Recorded only after the detachment, because the change takes ownership of the
                // object and learns from it that the slot was occupied.
                step.record<HeldMachineChange>(*song_, slot_, std::move(detached));
            }
        }
        listener_->machinesChanged();
    }
    listener_->redrawFull();
}

} // namespace vantor
