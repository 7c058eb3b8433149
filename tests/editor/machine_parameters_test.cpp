/*
 * Sets a built-in machine's slider through MachineParameters with an undo history attached, then
 * compares the machine's own field with the value the parameter reports. A second test fixes the
 * shortest text for three floats.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editor/machine_parameters/machine_parameters.h"
#include "editor/undo/undo_history.h"
#include "machines/builtin_effects.h"
#include "machines/dummy.h"
#include "support/test_song.h"

namespace vantor {
namespace {

TEST(MachineParameters, ABuiltinMachinesSliderIsSetAsItsDialogSetsItAndUndoneAsOneStep) {
    test::SongFixture f;
    Song& song = *f.song;
    const int32_t gainer = song.placeMachine(std::make_unique<Gainer>(song), 0, 0);
    const int32_t dummy = song.placeMachine(std::make_unique<Dummy>(song), 0, 0);
    UndoHistory history;
    const std::unique_ptr<MachineParameters> p = machineParameters(song, gainer, &history);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->count(), 1);
    const int32_t before = song.machines[gainer]->wetLevel;
    p->set(0, 100.4);  // the vertical slider counts up from its bottom, as the level does
    EXPECT_EQ(song.machines[gainer]->wetLevel, 100);
    EXPECT_EQ(p->info(0).value, 100.0);
    p->set(0, 1e9);
    EXPECT_EQ(p->info(0).value, p->info(0).maximum) << "held to its range";
    // Both accepted calls, to 100 and to the maximum, share this step, so the single undo below
    // must skip 100 and return to the starting level.
    EXPECT_EQ(history.stepCount(), 1u) << "one slider's run is one step";
    history.undo();
    EXPECT_EQ(song.machines[gainer]->wetLevel, before);
    p->set(7, 1.0);  // no such parameter: nothing happens
    // A null result means there are no parameters to edit, so callers must test the pointer before
    // using it.
    EXPECT_EQ(machineParameters(song, dummy), nullptr);
    EXPECT_EQ(machineParameters(song, 90), nullptr);
}

TEST(MachineParameters, FloatsAreWrittenInTheirShortestText) {
    EXPECT_EQ(shortestFloatText(0.7f), "0.7");
    // 2^-15 is exactly 3.0517578125e-05; eight digits are enough to tell this float from its
    // neighbours.
    EXPECT_EQ(shortestFloatText(1.0f / 32768.0f), "3.0517578e-05");
    EXPECT_EQ(shortestFloatText(1.0f), "1");
}

} // namespace
} // namespace vantor
