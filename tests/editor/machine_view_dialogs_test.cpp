/*
 * Exercises the models behind the machine view's two dialogs, and the geometry the view draws
 * with. Property tests go through a right press on the view: the recording window runs the test's
 * onProperties callback in place of a dialog, and the test then inspects the song and the recorded
 * calls. Wire tests build WireVolume directly on a connected pair of machines. The geometry tests
 * compare knob, meter and arrow positions with worked pixel values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "editor/machines/machine_geometry.h"
#include "machines/dummy.h"
#include "machine_view_fixture.h"

namespace vantor::test {
namespace {

using ::testing::ElementsAre;

class MachinePropertiesModel : public MachineViewFixture, public ::testing::Test {};

TEST_F(MachinePropertiesModel, RightPressOpensItOnMachinesButNeverOnTheMaster) {
    const int32_t gen = addGenerator("Kick", 0, 0);
    // Brings the Master back from where the fixture parks it, so that the press at (310, 10) lands
    // on its box and the one at (600, 600) on empty ground.
    at(0).x = 300;
    at(0).y = 0;
    view.rightPointerDown(310, 10);
    view.rightPointerDown(600, 600);
    EXPECT_TRUE(window.calls.empty());
    view.rightPointerDown(10, 10);
    EXPECT_THAT(window.calls, ElementsAre("editMachineProperties Kick Properties", "redrawFull"));
    (void)gen;
}

TEST_F(MachinePropertiesModel, AMissingPluginsPlaceholderSaysWhichPluginIsMissing) {
    const int32_t plain = addEffect("plain", 0, 0);
    auto dummy = std::make_unique<Dummy>(song);
    std::vector<uint8_t> common(MACHINE_COMMON_FIELDS_SIZE, 0);
    // The Dummy keeps the block of the plug-in it stands in for; the message expected below takes
    // both the kind, "native", and the file name from it.
    dummy->keep(std::make_unique<KeptBlock>(MACHINE_PLUGIN, "native", "Ember.so", KeptBlock::Parts{}, common.data()));
    const int32_t missing = song.placeMachine(std::move(dummy), 0, 100);
    EXPECT_EQ(MachineProperties(song, plain, window).missingPlugin(), "");
    EXPECT_EQ(MachineProperties(song, missing, window).missingPlugin(), "Missing native plug-in \"Ember.so\"");
    // The same click on an ordinary effect comes first, to show that the status text is due to the
    // missing plug-in and not to the click.
    clickAt(plain, 20, 20);
    EXPECT_TRUE(window.status.empty());
    clickAt(missing, 20, 20);
    EXPECT_THAT(window.status, ElementsAre("Missing native plug-in \"Ember.so\""));
}

TEST_F(MachinePropertiesModel, ShowsSoloForGeneratorsAndBypassForEffects) {
    const int32_t gen = addGenerator("g", 0, 0);
    const int32_t fx = addEffect("f", 0, 100);
    song.editing.soloMachine = gen;
    MachineProperties g(song, gen, window), f(song, fx, window);
    EXPECT_TRUE(g.showsSolo());
    EXPECT_FALSE(g.showsBypass());
    EXPECT_TRUE(g.solo());
    EXPECT_FALSE(f.showsSolo());
    EXPECT_TRUE(f.showsBypass());
}

TEST_F(MachinePropertiesModel, FlagsActAtOnceAndStayWhenCancelledWhileTheNameWaitsForOk) {
    const int32_t gen = addGenerator("Lead", 0, 0);
    const int32_t other = addGenerator("Pad", 0, 100);
    // Returning false plays the Cancel button: mute and solo have already reached the song by
    // then, while the edited name is dropped.
    window.onProperties = [](MachineProperties& p) {
        p.setMute(true);
        p.setSolo(true);
        p.setEditedName("Renamed");
        return false;
    };
    view.rightPointerDown(10, 10);
    EXPECT_EQ(song.editing.soloMachine, gen);
    EXPECT_FALSE(at(gen).mute);  // soloing unmuted it again
    EXPECT_TRUE(at(other).mute);
    EXPECT_STREQ(at(gen).name, "Lead");

    window.onProperties = [](MachineProperties& p) {
        p.setSolo(false);
        // The name is cut to 15 characters, trailing space included, which leaves room for the
        // terminator in a 16-byte field.
        p.setEditedName("A name far too long for a box");
        return true;
    };
    window.status.clear();
    view.rightPointerDown(10, 10);
    EXPECT_EQ(song.editing.soloMachine, 0);
    EXPECT_FALSE(at(other).mute);
    EXPECT_STREQ(at(gen).name, "A name far too ");
    EXPECT_THAT(window.status, ElementsAre("A name far too "));
    EXPECT_TRUE(window.called("machinesChanged"));
}

TEST_F(MachinePropertiesModel, ConfirmedDeleteRemovesTheMachineAfterTheDialogWhateverItsResult) {
    const int32_t gen = addGenerator("Gone", 0, 0);
    ASSERT_TRUE(song.connect(gen, 0));
    song.editing.soloMachine = gen;
    // Asks for confirmation but reports Cancel whatever the answer, so the deletion checked below
    // can't depend on the dialog's result.
    window.onProperties = [](MachineProperties& p) { return p.confirmDelete() && false; };
    view.rightPointerDown(10, 10);
    EXPECT_FALSE(song.isActive(gen));
    EXPECT_EQ(at(0).inputCount, 0);
    EXPECT_EQ(song.editing.soloMachine, 0);
    EXPECT_THAT(messageTexts(), ElementsAre("Delete Machine: Are you sure?"));
    // The order matters: the dialog returns first, then the machine's parameter window is closed,
    // and the change is announced before the redraw.
    EXPECT_THAT(window.calls, ElementsAre("editMachineProperties Gone Properties", "closeParameterWindow 1",
                                          "machinesChanged", "redrawFull"));
}

TEST(WireVolumeModel, ScaleFactorFollowsTheTwoMachinesSampleScales) {
    // The arguments are the source and the destination, true for a machine on the native sample
    // scale. Native into VST gives 32768 and the reverse its inverse; two equal scales cancel to
    // 1.
    EXPECT_EQ(WireVolume::scaleFactor(true, true), 1.0f);
    EXPECT_EQ(WireVolume::scaleFactor(true, false), 32768.0f);
    EXPECT_EQ(WireVolume::scaleFactor(false, true), 1.0f / 32768.0f);
    EXPECT_EQ(WireVolume::scaleFactor(false, false), 1.0f);
}

TEST(WireVolumeModel, LevelTextsOfTheSlider) {
    struct Case {
        int32_t position;
        const char* text;
    } cases[] = {{0, "-Inf. dB"}, {64, "-6.0 dB"}, {128, "0.0 dB"}, {16, "-18.1 dB"}, {-3, "-Inf. dB"}};
    for (const Case& c : cases) EXPECT_EQ(WireVolume::levelText(c.position), c.text) << c.position;
}

class WireVolumeDialog : public MachineViewFixture, public ::testing::Test {};

TEST_F(WireVolumeDialog, OpensAtTheStoredGainAndStoresGainTimesKForVstEnds) {
    const int32_t gen = addGenerator("Synth", 0, 0);
    const int32_t vst = addEffect("Verb", 0, 100);
    at(vst).type = MACHINE_VST_EFFECT;
    // Type and scale must be set before the connection is made, since the volume stored for the
    // wire depends on them.
    at(vst).wireScale = 1.0f;
    ASSERT_TRUE(song.connect(gen, vst));  // native into VST: m = g / 32768
    WireVolume wire(song, gen, 0);
    ASSERT_TRUE(wire.valid());
    EXPECT_EQ(wire.caption(), "[0] Synth -> Verb");
    EXPECT_EQ(wire.initialPosition(), 128);
    // Position 64 is a gain of 64 / 128 = 0.5, stored divided by 32768 because the destination is
    // a VST machine.
    wire.setPosition(64);
    EXPECT_FLOAT_EQ(at(vst).inputVolume[wire.inputSlot()], 0.5f / 32768.0f);
    at(vst).inputVolume[wire.inputSlot()] = 0.7f / 32768.0f;
    EXPECT_EQ(WireVolume(song, gen, 0).initialPosition(), 89);  // 89.6, toward zero
    // A stored gain of 5 would be position 640; the slider opens at its upper end instead.
    at(vst).inputVolume[wire.inputSlot()] = 5.0f / 32768.0f;
    EXPECT_EQ(WireVolume(song, gen, 0).initialPosition(), 128);
    // The generator has one wire, in output slot 0, so slot 1 gives an invalid model; check
    // valid() before using the rest.
    EXPECT_FALSE(WireVolume(song, gen, 1).valid());
}

TEST_F(WireVolumeDialog, DeleteConnectionClearsBothEnds) {
    const int32_t gen = addGenerator("g", 0, 0);
    const int32_t fx = addEffect("f", 0, 100);
    ASSERT_TRUE(song.connect(gen, fx));
    ASSERT_TRUE(song.connect(fx, 0));
    WireVolume wire(song, gen, 0);
    wire.deleteConnection();
    // The second call must leave the counts alone: a repeated decrement would show in the checks
    // below.
    wire.deleteConnection();  // once only
    EXPECT_FALSE(at(gen).outputConnected[0]);
    EXPECT_EQ(at(gen).outputCount, 0);
    EXPECT_EQ(at(fx).inputCount, 0);
    EXPECT_EQ(at(fx).outputCount, 1);
    EXPECT_TRUE(song.connect(gen, fx));  // the slots are free again
}

TEST(MachineGeometry, PanKnobAndMeterLimits) {
    struct Pan {
        // The offset is the pan less 3, held between 6 and 117: 10 gives 7 and 64 gives 61, while
        // 0 to 9 stay at 6 and 120 to 128 at 117.
        int32_t pan, offset;
    } pans[] = {{0, 6}, {8, 6}, {9, 6}, {10, 7}, {64, 61}, {120, 117}, {128, 117}};
    for (const Pan& p : pans) EXPECT_EQ(panKnobOffset(p.pan), p.offset) << p.pan;
    struct Meter {
        // One pixel per 222 units, rounded down and held to 0 to 96: 21311 / 222 is just under 96
        // and gives 95, while 21312 is exactly 96 * 222.
        int32_t vu, width;
    } meters[] = {{0, 0}, {221, 0}, {222, 1}, {21311, 95}, {21312, 96}, {1 << 20, 96}, {-5, 0}};
    for (const Meter& m : meters) EXPECT_EQ(meterWidth(m.vu), m.width) << m.vu;
}

TEST_F(WireVolumeDialog, WireShapeArrowPointsAtTheDestinationAndSkipsCoincidentBoxes) {
    const int32_t a = addGenerator("a", 0, 0);
    const int32_t b = addEffect("b", 200, 0);
    const WireShape w = wireShape(at(a), a, 0, at(b), b);
    ASSERT_TRUE(w.hasArrow);
    EXPECT_FLOAT_EQ(w.tip[0], 184.0f);  // midpoint 174, base 164, tip 20 further
    // The wire runs level at y = 24, so the arrow's two base corners lie 12 above and 12 below it.
    EXPECT_FLOAT_EQ(w.corner1[1], 36.0f);
    EXPECT_FLOAT_EQ(w.corner2[1], 12.0f);
    // The handle is stored 10 left of and 10 above the wire's midpoint (174, 24).
    EXPECT_EQ(w.handle, (ViewPoint{164, 14}));
    // With both boxes in one place the wire has no length, hence no direction for an arrow to
    // point in.
    at(b).x = 0;
    EXPECT_FALSE(wireShape(at(a), a, 0, at(b), b).hasArrow);
}

} // namespace
} // namespace vantor::test
