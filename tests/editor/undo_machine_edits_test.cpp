// Every kind of machine view edit, undone and redone on a graph of real machines, compared by the
// song's saved bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "editor/machine_dialogs/machine_dialogs.h"
#include "editor/undo/undo_history.h"
#include "engine/disk/file_stream.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"
#include "machine_view_fixture.h"
#include "machines/dummy.h"
#include "undo_round_trip.h"
#include "machines/builtin_effects.h"
#include "sampler/sampler.h"

namespace vantor::test {
namespace {

// A Sampler feeding a Delay and a Gainer, both into the Master, with names, pans and a delay time
// that are not the defaults; the view records into a history.
struct MachineUndoFixture : MachineViewFixture {
    MachineUndoFixture() {
        // The builders must be registered before the first make(), which creates machines by their
        // type number.
        fixture.factory.add(MACHINE_SAMPLER, buildSampler);
        fixture.factory.add(MACHINE_DELAY, buildBuiltin<Delay>);
        fixture.factory.add(MACHINE_GAINER, buildBuiltin<Gainer>);
        view.setHistory(&history);
        at(0).x = 600;
        at(0).y = 300;
        sampler = make(MACHINE_SAMPLER, "Lead", 50, 50);
        delay = make(MACHINE_DELAY, "Echo", 300, 50);
        gainer = make(MACHINE_GAINER, "Boost", 300, 200);
        song.generatorBus[0] = static_cast<uint8_t>(sampler);
        song.effectBus[0] = static_cast<uint8_t>(delay);
        song.effectBus[1] = static_cast<uint8_t>(gainer);
        // Slot 0 is the Master, so the last two pairs end the chain there.
        for (auto [from, to] : {std::pair{sampler, delay}, {sampler, gainer}, {delay, 0}, {gainer, 0}})
            EXPECT_TRUE(song.connect(from, to));
        // If undo rebuilt a deleted Delay with its default pan and time, these values would make
        // the saved bytes differ.
        at(delay).SetPan(20);
        static_cast<Delay&>(at(delay)).tweak(0, {77, 77});
        // Comes last, because wire positions depend on the machines and connections above, and
        // onWire clicks on them.
        layOutWires();
    }
    int32_t make(int32_t type, const char* name, int32_t x, int32_t y) {
        // Creating a machine also selects it, and that is how its slot is found afterwards.
        EXPECT_TRUE(song.createMachine(type, x, y, nullptr));
        setText(at(song.selectedMachine).name, name);
        return song.selectedMachine;
    }
    // The saved bytes, then what the file does not keep: the mute and bypass flags and the solo.
    std::vector<uint8_t> saved() const {
        FileStream file;
        file.createMemory();
        writeSong(song, file);
        std::vector<uint8_t> state = file.written();
        // Without these bytes the Mute, Bypass and Solo cases would look the same before and after
        // the edit.
        for (int32_t slot = 0; slot < MAX_MACHINES; ++slot)
            if (const Machine* m = song.machine(slot)) state.insert(state.end(), {uint8_t(m->mute), uint8_t(m->bypass)});
        state.push_back(static_cast<uint8_t>(song.soloMachine));
        return state;
    }
    // The connection dialog of the wire from `source`'s first output, acting on it.
    void onWire(int32_t source, std::function<void(WireVolume&)> act) {
        // Has to be set before the click, because the click opens the dialog and the dialog runs
        // this action.
        window.onConnection = std::move(act);
        const auto& handle = at(source).wirePoints[0];
        view.pointerDown(handle.x + 10, handle.y + 10, false);
        view.pointerUp(handle.x + 10, handle.y + 10);
    }
    // Opens the properties with a right click on the machine's body. What `act` returns is handed
    // back as the dialog's result.
    void onProperties(int32_t slot, std::function<bool(MachineProperties&)> act) {
        window.onProperties = std::move(act);
        view.rightPointerDown(at(slot).x + 60, at(slot).y + 20);
    }

    UndoHistory history;
    int32_t sampler = 0, delay = 0, gainer = 0;
};

// Here `act` comes before `setup`, the reverse of the pattern edits' table, so that most cases can
// leave the setup out and get the empty default.
struct MachineEdit {
    const char* step;
    std::function<void(MachineUndoFixture&)> act;
    std::function<void(MachineUndoFixture&)> setup = [](MachineUndoFixture&) {};
};

const MachineEdit EDITS[] = {
    {"Move Machine",
     [](MachineUndoFixture& f) {
         // The gainer is at 300, 200 and is grabbed at 360, 220. Five moves of 10 by 5 end at 410,
         // 245, a drag of 50 by 25 that must give one step and not five.
         f.view.pointerDown(f.at(f.gainer).x + 60, f.at(f.gainer).y + 20, false);
         for (int32_t step = 1; step <= 5; ++step) f.view.pointerMove(360 + 10 * step, 220 + 5 * step, true, false);
         f.view.pointerUp(410, 245);
     }},
    {"Pan",
     [](MachineUndoFixture& f) {
         // The grab at 40, 40 within the machine hits the pan control and not the body, which the
         // move case grabs at 60, 20. Both moves belong to one step.
         f.view.pointerDown(f.at(f.sampler).x + 40, f.at(f.sampler).y + 40, false);
         f.view.pointerMove(f.at(f.sampler).x + 100, f.at(f.sampler).y + 40, true, false);
         f.view.pointerMove(f.at(f.sampler).x + 120, f.at(f.sampler).y + 40, true, false);
         f.view.pointerUp(f.at(f.sampler).x + 120, f.at(f.sampler).y + 40);
     }},
    {"Mute", [](MachineUndoFixture& f) { f.clickAt(f.gainer, 140, 6); }},
    {"Bypass", [](MachineUndoFixture& f) { f.clickAt(f.delay, 140, 20); }},
    {"Solo", [](MachineUndoFixture& f) { f.clickAt(f.sampler, 140, 18); }},
    {"Connect Machines", [](MachineUndoFixture& f) { f.shiftDrag(f.delay, f.at(f.gainer).x + 60, f.at(f.gainer).y + 20); }},
    {"Disconnect Machines", [](MachineUndoFixture& f) { f.onWire(f.delay, [](WireVolume& w) { w.deleteConnection(); }); }},
    {"Wire Volume",
     [](MachineUndoFixture& f) {
         // The three positions stand for one drag of the slider and must merge; undo goes back to
         // the volume from before the first.
         f.onWire(f.gainer, [](WireVolume& w) {
             for (int32_t p : {100, 80, 30}) w.setPosition(p);
         });
     }},
    {"Rename Machine",
     [](MachineUndoFixture& f) {
         f.onProperties(f.delay, [](MachineProperties& p) {
             p.setEditedName("Far Echo");
             return true;
         });
     }},
    {"Mute",
     [](MachineUndoFixture& f) {
         // Returns false, unlike the rename, and still has to leave a step: muting takes effect at
         // once and does not wait for the dialog to be accepted.
         f.onProperties(f.delay, [](MachineProperties& p) {
             p.setMute(true);
             return false;
         });
     }},
    // The deleted machine comes back in its slot with its wires, bus entry, name and parameters.
    {"Delete Machine",
     [](MachineUndoFixture& f) {
         f.onProperties(f.delay, [](MachineProperties& p) { return !p.confirmDelete(); });
     }},
    {"Delete Machine",
     [](MachineUndoFixture& f) {
         // The sampler is soloed before it is deleted, so undo has to bring back the solo as well
         // as the machine. The last byte of saved() shows whether it does.
         f.onProperties(f.sampler, [](MachineProperties& p) { return !p.confirmDelete(); });
     },
     [](MachineUndoFixture& f) { f.clickAt(f.sampler, 140, 18); }},  // soloed
    // A missing plug-in's placeholder comes back with the block it keeps.
    {"Delete Machine",
     [](MachineUndoFixture& f) {
         f.onProperties(f.gainer, [](MachineProperties& p) { return !p.confirmDelete(); });
     },
     [](MachineUndoFixture& f) {
         auto dummy = std::make_unique<Dummy>(f.song);
         std::vector<uint8_t> library(256, 0), common(MACHINE_COMMON_FIELDS_SIZE, 0);
         // Copies the seven letters without a terminator; the zero-filled buffer supplies it.
         std::memcpy(library.data(), "gone.so", 7);
         dummy->keep(std::make_unique<KeptBlock>(MACHINE_PLUGIN, "native", "gone.so",
                                                 KeptBlock::Parts{library, {1, 0, 0, 0, 7, 0, 0, 0, 9}, {}},
                                                 common.data()));
         // From here on `gainer` means the placeholder, so the shared action deletes that one. The
         // real Gainer stays in the song.
         f.gainer = f.song.placeMachine(std::move(dummy), 300, 300);
         ASSERT_TRUE(f.song.connect(f.gainer, 0));
     }},
    // A run of one slider's moves is one step; the machine's parameters come back whole.
    {"Machine Parameters",
     [](MachineUndoFixture& f) {
         auto dialog = makeMachineDialog(f.song, MACHINE_DELAY, f.delay, &f.history);
         dialog->open();
         for (int64_t p : {10, 200, 150}) dialog->moveSlider(0, p);
         // A different slider must begin a new step even though it belongs to the same machine.
         dialog->moveSlider(1, 3);
         f.history.undo();  // the second slider's step
         // One step is left only if the merging is right: had the second slider joined the first
         // there would be none, and had the first slider's moves stayed apart there would be
         // three.
         ASSERT_EQ(f.history.undoCount(), 1u);
     }},
    {"Machine Parameters",
     [](MachineUndoFixture& f) {
         // The dialog is local to this action, so the later undo and redo have to work after it is
         // gone.
         auto dialog = makeMachineDialog(f.song, MACHINE_GAINER, f.gainer, &f.history);
         dialog->open();
         dialog->moveSlider(0, 40);
     }},
    {"New Machine",
     [](MachineUndoFixture& f) {
         // The answer has to be waiting before the double click, which asks for the type of
         // machine.
         f.window.choices.push_back({MACHINE_DELAY, "", false});
         f.view.doubleClick(100, 400);
     }},
};

TEST(UndoMachineEdits, EveryEditIsOneStepThatUndoAndRedoRestoreByteForByte) {
    for (const MachineEdit& c : EDITS) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - EDITS) << " " << c.step);
        MachineUndoFixture f;
        c.setup(f);
        // Some setups work through the view and may record steps, such as the solo click, so the
        // history is emptied before the measured edit.
        f.history.clear();
        checkOneStep(f.history, c.step, [&f] { return f.saved(); }, [&] { c.act(f); });
    }
}

} // namespace
} // namespace vantor::test
