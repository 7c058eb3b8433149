/*
 * Sets up a song, test machines and a machine view whose listener is the recording window, and
 * turns short test calls into the pointer events a user's gesture would send. Tests then read the
 * song or the window's record to see what came of them.
 */
#include "machine_view_fixture.h"

#include <algorithm>

#include "editor/machines/wire_layout.h"
#include "engine/song/text_field.h"

namespace vantor::test {

bool RecordingMachineWindow::called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

MachineViewFixture::MachineViewFixture() : song(*fixture.song) {
    // Machines created through the view's New Machine dialog come from this factory, so both types
    // must be registered before a test uses it.
    fixture.factory.add(MACHINE_SAMPLER, [](Song& s, const char*) { return std::make_unique<TestGenerator>(s); });
    fixture.factory.add(MACHINE_GAINER, [](Song& s, const char*) { return std::make_unique<TestEffect>(s); });
    view.setListener(&window);
    // The Master out of the way until a test places it.
    at(0).x = 2000;
    at(0).y = 2000;
}

int32_t MachineViewFixture::addGenerator(const char* name, int32_t x, int32_t y) {
    const int32_t slot = song.placeMachine(std::make_unique<TestGenerator>(song), x, y);
    setText(at(slot).name, name);
    return slot;
}

int32_t MachineViewFixture::addEffect(const char* name, int32_t x, int32_t y) {
    const int32_t slot = song.placeMachine(std::make_unique<TestEffect>(song), x, y);
    setText(at(slot).name, name);
    return slot;
}

// The box's place is read again for the release, so the slot must still hold a machine after the
// press.
void MachineViewFixture::clickAt(int32_t slot, int32_t dx, int32_t dy) {
    view.pointerDown(at(slot).x + dx, at(slot).y + dy, false);
    view.pointerUp(at(slot).x + dx, at(slot).y + dy);
}

void MachineViewFixture::shiftDrag(int32_t from, int32_t x, int32_t y) {
    const ViewPoint c = boxCentre(at(from));
    view.pointerDown(c.x, c.y, true);
    view.pointerMove(x, y, true, true);
    view.pointerUp(x, y);
}

// The list of shapes is thrown away; the call is made for the handle points that the layout stores
// in the machines, where tests look up a wire to click.
void MachineViewFixture::layOutWires() {
    std::vector<WireShape> wires;
    layoutWires(song, wires);
}

std::vector<std::string> MachineViewFixture::messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : fixture.messages.messages) texts.push_back(m.caption + ": " + m.text);
    return texts;
}

} // namespace vantor::test
