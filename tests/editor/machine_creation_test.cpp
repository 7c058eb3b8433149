#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "machine_view_fixture.h"
#include "editor/pseudo_random.h"
#include "editor/undo/undo_history.h"
#include "machines/builtin_effects.h"
#include "sampler/sampler.h"

namespace vantor::test {
namespace {

using ::testing::ElementsAre;

class MachineCreation : public MachineViewFixture, public ::testing::Test {
protected:
    // The last member is true for the Sampler, which lands on the generator bus, and false for the
    // Gainer, which lands on the effect bus.
    static NewMachineChoice sampler() { return {MACHINE_SAMPLER, "", true}; }
    static NewMachineChoice gainer() { return {MACHINE_GAINER, "", false}; }
};

TEST_F(MachineCreation, DoubleClickOnEmptySpaceCreatesTheChosenMachineThereWithTheOutputOff) {
    song.selectedGeneratorBus = 7;
    window.choices = {sampler()};
    view.doubleClick(300, 200);
    const int32_t slot = song.selectedMachine;
    ASSERT_GT(slot, 0);
    EXPECT_EQ(at(slot).x, 300);
    EXPECT_EQ(at(slot).y, 200);
    EXPECT_EQ(song.generatorBus[0], slot);
    EXPECT_EQ(song.selectedGeneratorBus, 0);
    EXPECT_THAT(window.calls,
                ElementsAre("chooseNewMachine", "pauseAudio", "machinesChanged", "resumeAudio", "redrawFull"));
}

TEST_F(MachineCreation, AnEffectKeepsTheSelectedBusByDoubleClickAndTakesItByF9) {
    song.generatorBus[0] = 0;  // a bus entry in use
    song.effectBus[0] = 0;
    song.selectedGeneratorBus = 5;
    window.choices = {gainer(), gainer()};
    view.doubleClick(10, 10);
    EXPECT_EQ(song.effectBus[1], song.selectedMachine);
    EXPECT_EQ(song.selectedGeneratorBus, 5);
    view.addMachine();
    EXPECT_EQ(song.effectBus[2], song.selectedMachine);
    // 2 is the new machine's index in effectBus: F9 selects the entry just taken, where the double
    // click above left the selection at 5.
    EXPECT_EQ(song.selectedGeneratorBus, 2);
}

TEST_F(MachineCreation, F9PlacesTheMachineFromTwoPseudoRandomValues) {
    PseudoRandom random;
    const int32_t r1 = random.next();
    const int32_t r2 = random.next();
    window.choices = {sampler(), sampler()};
    view.addMachine();
    // The first value drawn gives y and the second gives x, so swapping the two draws would move
    // the machine.
    EXPECT_EQ(at(song.selectedMachine).x, r2 / 64);
    EXPECT_EQ(at(song.selectedMachine).y, r1 / 80);
    view.addMachine();  // the sequence goes on
    const int32_t r3 = random.next();
    const int32_t r4 = random.next();
    EXPECT_EQ(at(song.selectedMachine).x, r4 / 64);
    EXPECT_EQ(at(song.selectedMachine).y, r3 / 80);
}

// A new generator or effect is wired to the Master in the same step as its creation, while the
// Master has an input free and the setting is on.
TEST_F(MachineCreation, ANewMachineIsWiredToTheMasterWithinItsUndoStep) {
    fixture.factory.add(MACHINE_SAMPLER, buildSampler);  // machines an undo step can build again
    fixture.factory.add(MACHINE_GAINER, buildBuiltin<Gainer>);
    UndoHistory history;
    view.setHistory(&history);
    window.choices = {sampler()};
    view.doubleClick(500, 500);  // the setting off: no wire
    EXPECT_EQ(at(song.selectedMachine).outputCount, 0);
    history.undo();

    view.setWireNewMachines(true);
    window.choices = {sampler(), gainer()};
    view.doubleClick(100, 100);
    const int32_t generator = song.selectedMachine;
    view.addMachine(ViewPoint{250, 60});  // F9 with the pointer over the view
    const int32_t effect = song.selectedMachine;
    EXPECT_EQ(at(effect).x, 250);
    EXPECT_EQ(at(effect).y, 60);
    for (int32_t slot : {generator, effect}) {
        ASSERT_EQ(at(slot).outputCount, 1) << slot;
        EXPECT_EQ(at(slot).outputs[0], 0);
    }
    EXPECT_EQ(at(0).inputCount, 2);

    history.undo();
    EXPECT_FALSE(song.isActive(effect));
    EXPECT_EQ(at(0).inputCount, 1);
    history.undo();
    EXPECT_FALSE(song.isActive(generator));
    EXPECT_EQ(at(0).inputCount, 0);
    history.redo();
    history.redo();
    EXPECT_EQ(at(0).inputCount, 2);
    EXPECT_EQ(at(effect).outputCount, 1);

    // A Master with every input taken: the machine stands unwired.
    while (at(0).inputCount < MAX_CONNECTIONS) ASSERT_TRUE(song.connect(addGenerator("g", 0, 0), 0));
    window.choices = {sampler()};
    view.doubleClick(400, 300);
    EXPECT_GT(song.selectedMachine, effect);
    EXPECT_EQ(at(song.selectedMachine).outputCount, 0);
}

TEST_F(MachineCreation, DoubleClickOnAMachineOpensItsParameterWindowTheMasterIncluded) {
    at(0).x = 100;
    at(0).y = 100;
    view.doubleClick(110, 110);
    EXPECT_THAT(window.calls, ElementsAre("openParameterWindow 0"));
}

TEST_F(MachineCreation, CancelledOrEmptyChoiceCreatesNothingAndLeavesTheOutputAlone) {
    window.choices = {NewMachineChoice{}};
    view.doubleClick(500, 500);
    view.addMachine();  // the queue is empty: cancelled
    EXPECT_THAT(window.calls, ElementsAre("chooseNewMachine", "chooseNewMachine"));
    EXPECT_EQ(song.selectedMachine, 0);
}

TEST_F(MachineCreation, FailureIsReportedAndFullBusesRefuseTheMachine) {
    window.choices = {{MACHINE_FLANGER, "", false}};  // no builder: the machine cannot be made
    view.doubleClick(500, 500);
    EXPECT_THAT(messageTexts(), ElementsAre("Error!: Machine Creation Failed"));
    EXPECT_EQ(window.calls.back(), "redrawFull");
    // A failed creation must still resume the output that was paused for it.
    EXPECT_TRUE(window.called("resumeAudio"));

    // Every generator bus entry in use: no machine that no pattern could reach.
    for (uint8_t& entry : song.generatorBus) entry = 0;
    window.choices = {sampler(), gainer()};
    view.doubleClick(500, 500);
    EXPECT_EQ(messageTexts().size(), 2u);
    // The refused Sampler leaves slot 1 free, which is why the Gainer gets slot 1 in the next
    // step.
    EXPECT_FALSE(song.isActive(1));
    view.doubleClick(500, 500);  // the effect bus still has room
    EXPECT_TRUE(song.isActive(1));
    EXPECT_EQ(song.effectBus[0], 1);
}

} // namespace
} // namespace vantor::test
