#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "machine_view_fixture.h"

namespace vantor::test {
namespace {

using ::testing::ElementsAre;

class MachineGestures : public MachineViewFixture, public ::testing::Test {};

// Edges do not count as inside: a box at (0,0) takes x from 1 to 147 and y from 1 to 47. (120,30)
// lies in both boxes and goes to the lower slot, while (148,30) is on a's edge and so falls to b.
TEST_F(MachineGestures, HitTestFindsTheLowestSlotWhoseBoxContainsThePointStrictly) {
    const int32_t a = addGenerator("a", 0, 0);
    const int32_t b = addGenerator("b", 100, 20);  // overlaps a's right part
    at(0).x = 1000;
    at(0).y = 0;
    struct Case {
        int32_t x, y, slot;
    } cases[] = {{1, 1, a}, {0, 10, -1}, {147, 47, a}, {148, 30, b}, {120, 30, a}, {247, 67, b}, {248, 30, -1},
                 {1074, 24, 0}};
    // -1 means no machine, as 0 is the Master's slot.
    for (const Case& c : cases) EXPECT_EQ(view.hitMachine(c.x, c.y), c.slot) << c.x << "," << c.y;
}

// The height within the column picks the button: 5 is mute, 18 is solo on a generator, and 20 to
// 25 is bypass on an effect.
TEST_F(MachineGestures, ButtonColumnTogglesMuteBypassAndSoloByKindAndElsewhereGrabs) {
    const int32_t gen = addGenerator("gen", 0, 0);
    const int32_t fx = addEffect("fx", 0, 100);
    at(gen).vu = 5000;
    clickAt(gen, 140, 5);
    EXPECT_TRUE(at(gen).mute);
    // Muting also clears the level meter, which would otherwise stay at 5000.
    EXPECT_EQ(at(gen).vu, 0);
    clickAt(fx, 140, 20);
    EXPECT_TRUE(at(fx).bypass);
    clickAt(fx, 140, 25);
    EXPECT_FALSE(at(fx).bypass);
    EXPECT_THAT(window.redrawnMachines, ElementsAre(gen, fx, fx));

    // A generator has no bypass button: below its solo button the press grabs the box.
    view.pointerDown(140, 25, false);
    EXPECT_EQ(view.grabbedMachine(), gen);
    EXPECT_FALSE(at(gen).bypass);
    // A solo slot of 0 means none, which works because the Master cannot be soloed.
    EXPECT_EQ(song.editing.soloMachine, 0);
    view.pointerUp(140, 25);

    // The Master has no buttons.
    at(0).x = 400;
    at(0).y = 0;
    clickAt(0, 140, 5);
    EXPECT_FALSE(at(0).mute);
}

// Solo works through the mute flags of the generators and keeps no copy of them. That is why c,
// muted by hand beforehand, is unmuted as well when the solo is cleared. Effects are left out,
// since the soloed generator may play through them.
TEST_F(MachineGestures, SoloMovesToAnotherGeneratorAndClearingItUnmutesEveryGenerator) {
    const int32_t a = addGenerator("a", 0, 0);
    const int32_t b = addGenerator("b", 0, 100);
    const int32_t c = addGenerator("c", 0, 200);
    const int32_t fx = addEffect("fx", 0, 300);
    clickAt(c, 140, 5);  // muted by hand
    clickAt(a, 140, 18);
    EXPECT_EQ(song.editing.soloMachine, a);
    EXPECT_FALSE(at(a).mute);
    EXPECT_TRUE(at(b).mute);
    clickAt(b, 140, 18);
    EXPECT_EQ(song.editing.soloMachine, b);
    EXPECT_TRUE(at(a).mute);
    EXPECT_FALSE(at(b).mute);
    EXPECT_FALSE(at(fx).mute);
    clickAt(b, 140, 18);
    EXPECT_EQ(song.editing.soloMachine, 0);
    for (int32_t slot : {a, b, c}) EXPECT_FALSE(at(slot).mute) << slot;
    EXPECT_TRUE(window.called("redrawFull"));
}

// Pan is the pointer's offset in the box minus 9, held within 0 to 128: 73 - 9 = 64 is the centre,
// and 400 stops at 128. Only the press must hit the pan strip, so later moves may leave it in
// height. An offset of 41 gives 32, a quarter of the way to the right.
TEST_F(MachineGestures, PanDragSetsThePanFromThePointerAndTellsIt) {
    const int32_t gen = addGenerator("Bass", 10, 10);
    view.pointerDown(10 + 73, 10 + 40, false);
    EXPECT_EQ(at(gen).pan, 64);
    view.pointerMove(10 + 400, 10, true, false);
    EXPECT_EQ(at(gen).pan, 128);
    view.pointerMove(10 + 9 + 32, 10, true, false);
    view.pointerUp(0, 0);
    EXPECT_EQ(at(gen).x, 10);  // a pan drag never moves the box
    EXPECT_THAT(window.status, ElementsAre("Bass pan: Center", "Bass pan: 0% Left / 100% Right",
                                           "Bass pan: 75% Left / 25% Right"));
    EXPECT_THAT(window.redrawnMachines, ElementsAre(gen, gen, gen));

    // The Master's pan stays.
    at(0).x = 300;
    at(0).y = 300;
    // A press on the Master's strip starts neither a pan nor a box drag, so the move leaves both
    // values alone.
    view.pointerDown(300 + 20, 300 + 40, false);
    view.pointerMove(300 + 100, 300 + 40, true, false);
    EXPECT_EQ(at(0).pan, 64);
    EXPECT_EQ(at(0).x, 300);
}

// The press at (70,70) on a box at (50,60) fixes an offset of (20,10). Moving to (170,30)
// therefore puts the box at (150,20). Positions may go negative: nothing holds the box inside the
// view.
TEST_F(MachineGestures, DraggingMovesTheBoxByItsGrabOffset) {
    const int32_t gen = addGenerator("Lead", 50, 60);
    view.pointerDown(70, 70, false);
    view.pointerMove(170, 30, true, false);
    view.pointerMove(-30, -40, true, false);
    view.pointerMove(500, 500, false, false);  // no button held: nothing
    view.pointerUp(500, 500);
    EXPECT_EQ(at(gen).x, -50);
    EXPECT_EQ(at(gen).y, -50);
    EXPECT_THAT(window.status, ElementsAre("Lead (150,20)", "Lead (-50,-50)"));
}

TEST_F(MachineGestures, ShiftDragWiresTwoMachinesAndRefusesWhatConnectRefuses) {
    const int32_t gen = addGenerator("gen", 0, 0);
    const int32_t fx = addEffect("fx", 200, 0);
    const ViewPoint fxCentre = boxCentre(at(fx));

    // Ending on the source itself or on nothing counts as giving up, so no error is shown.
    // Messages are for a real target that connect() refuses.
    shiftDrag(gen, 5, 5);      // onto itself
    shiftDrag(gen, 600, 600);  // onto empty space
    EXPECT_TRUE(messageTexts().empty());
    EXPECT_EQ(at(gen).outputCount, 0);

    shiftDrag(gen, fxCentre.x, fxCentre.y);
    EXPECT_EQ(at(gen).outputCount, 1);
    EXPECT_EQ(at(fx).inputCount, 1);
    EXPECT_TRUE(messageTexts().empty());

    shiftDrag(gen, fxCentre.x, fxCentre.y);  // the same wire again
    shiftDrag(fx, 10, 10);                   // an effect onto a generator
    EXPECT_THAT(messageTexts(), ElementsAre("Error!: Machine connection failed!", "Error!: Machine connection failed!"));
    EXPECT_EQ(at(gen).outputCount, 1);
    EXPECT_EQ(at(fx).outputCount, 0);
}

// The Master cannot be the source of a wire, only its target.
TEST_F(MachineGestures, ShiftPressOnTheMasterOrWithoutShiftHeldDrawsNoWire) {
    const int32_t fx = addEffect("fx", 0, 0);
    at(0).x = 300;
    at(0).y = 0;
    view.pointerDown(310, 10, true);
    EXPECT_FALSE(view.drawingWire());
    view.pointerUp(20, 20);

    view.pointerDown(20, 20, true);
    ASSERT_TRUE(view.drawingWire());
    // The band starts at the box's centre, not at the pressed point (20,20).
    EXPECT_EQ(view.rubberBandStart(), boxCentre(at(fx)));
    view.pointerMove(200, 30, true, false);  // Shift let go: the band stays where it was drawn
    EXPECT_FALSE(window.called("redrawRubberBand"));
    view.pointerMove(250, 40, true, true);
    EXPECT_TRUE(window.called("redrawRubberBand"));
    EXPECT_EQ(view.rubberBandEnd(), (ViewPoint{250, 40}));
    // The release point picks the target, not the band's last end at (250,40), which lies outside
    // the Master's box.
    view.pointerUp(310, 10);
    EXPECT_FALSE(view.drawingWire());
    EXPECT_EQ(at(0).inputCount, 1);
}

TEST_F(MachineGestures, PressOnAWireHandleOpensItsConnectionDialog) {
    const int32_t gen = addGenerator("gen", 0, 0);
    at(0).x = 400;
    at(0).y = 0;
    ASSERT_TRUE(song.connect(gen, 0));
    // The wire must be laid out after connecting, so that its handle has a place to be pressed.
    layOutWires();
    // Centres (74, 24) and (474, 24): the handle spans 264..284 by 14..34, open bounds.
    view.pointerDown(264, 20, false);
    EXPECT_FALSE(window.called("editConnection [0] gen -> Master"));
    view.pointerDown(265, 33, false);
    EXPECT_TRUE(window.called("editConnection [0] gen -> Master"));
    EXPECT_EQ(window.calls.back(), "redrawFull");

    // A dialog that deletes its wire leaves nothing for the next handle test.
    window.onConnection = [](WireVolume& wire) { wire.deleteConnection(); };
    window.calls.clear();
    view.pointerDown(270, 20, false);
    view.pointerDown(270, 20, false);
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "editConnection [0] gen -> Master"), 1);
}

// The mute button and the empty spot would both react if the machines were free, so an empty call
// list shows that the busy flag stopped them.
TEST_F(MachineGestures, PressesWhileMachinesAreBusyAreIgnored) {
    const int32_t gen = addGenerator("gen", 0, 0);
    song.machinesBusy = true;
    clickAt(gen, 140, 5);
    view.doubleClick(500, 500);
    view.rightPointerDown(10, 10);
    song.machinesBusy = false;
    EXPECT_FALSE(at(gen).mute);
    EXPECT_TRUE(window.calls.empty());
}

} // namespace
} // namespace vantor::test
