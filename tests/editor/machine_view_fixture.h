#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/machines/machine_properties.h"
#include "editor/machines/machine_view.h"
#include "editor/machines/wire_volume.h"
#include "support/test_song.h"

namespace vantor::test {

// Records what the machine view asks of its windows; the dialogs answer from what a test sets.
struct RecordingMachineWindow : MachineViewListener {
    std::vector<std::string> calls;
    std::vector<std::string> status;
    std::vector<int32_t> redrawnMachines;
    std::deque<NewMachineChoice> choices;  // one per New Machine dialog; none: cancelled
    std::function<void(WireVolume&)> onConnection;
    std::function<bool(MachineProperties&)> onProperties;

    void redrawFull() override { calls.push_back("redrawFull"); }
    void redrawMachine(int32_t slot) override { redrawnMachines.push_back(slot); }
    void redrawRubberBand() override { calls.push_back("redrawRubberBand"); }
    std::optional<NewMachineChoice> chooseNewMachine() override {
        calls.push_back("chooseNewMachine");
        if (choices.empty()) return std::nullopt;
        NewMachineChoice c = choices.front();
        choices.pop_front();
        return c;
    }
    void editConnection(WireVolume& wire) override {
        calls.push_back("editConnection " + wire.caption());
        if (onConnection) onConnection(wire);
    }
    bool editMachineProperties(MachineProperties& p) override {
        calls.push_back("editMachineProperties " + p.caption());
        return onProperties ? onProperties(p) : false;
    }
    void showStatusText(const std::string& text) override { status.push_back(text); }
    void openParameterWindow(int32_t slot) override { calls.push_back("openParameterWindow " + std::to_string(slot)); }
    void closeParameterWindow(int32_t slot) override { calls.push_back("closeParameterWindow " + std::to_string(slot)); }
    void machinesChanged() override { calls.push_back("machinesChanged"); }
    void pauseAudio() override { calls.push_back("pauseAudio"); }
    void resumeAudio() override { calls.push_back("resumeAudio"); }

    bool called(const std::string& call) const;
};

// A song with the Master, a factory that builds test machines for the Sampler (a generator) and the
// Gainer (an effect), and the machine view over it.
struct MachineViewFixture {
    MachineViewFixture();
    // A test machine named `name` with its box at (x, y).
    int32_t addGenerator(const char* name, int32_t x, int32_t y);
    int32_t addEffect(const char* name, int32_t x, int32_t y);
    Machine& at(int32_t slot) { return *song.machine(slot); }
    // A left press and release at a box's offset, with Shift or not.
    void clickAt(int32_t slot, int32_t dx, int32_t dy);
    // Shift-drag from the centre of `from` to (x, y).
    void shiftDrag(int32_t from, int32_t x, int32_t y);
    // The wires' handles as drawing records them.
    void layOutWires();
    std::vector<std::string> messageTexts() const;

    SongFixture fixture;
    Song& song;
    RecordingMachineWindow window;
    MachineView view{song};
};

} // namespace vantor::test
