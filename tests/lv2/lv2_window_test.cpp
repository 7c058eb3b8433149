// An LV2 machine's parameter window: its controls on the knob panel, and the changes made there in
// the undo history.
#include <gtest/gtest.h>

#include "editor/lv2_window/lv2_machine_window.h"
#include "editor/machines/machine_changes.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/undo/undo_history.h"
#include "lv2_fixture.h"
#include "plugins/lv2/lv2_preset_target.h"
#include "editor/plugin_windows/preset_dialog_model.h"

namespace vantor {
namespace {

using test::Lv2Fixture;
using test::TONE;

// Opens the parameter window of an LV2 machine in a test song and checks what its controls show
// and what changes made there do to the machine. The window's source gives each control as a whole
// number on a range, with a text for its real value. Changes run through ParameterEdits, whose
// callback records them in the undo history where a test sets one. The last two tests drive the
// preset dialog through Lv2PresetTarget, with files in a temporary folder.
TEST(Lv2Window, ControlsShowOnTheirRangesWithUnitsAndScalePointLabels) {
    Lv2Fixture f;
    const int32_t tone = f.add(MACHINE_LV2_INSTRUMENT, TONE);
    ASSERT_GT(tone, 0);
    ParameterEdits edits;
    Lv2MachineWindow window(*f.song, tone, f.lv2(tone), edits);
    Lv2ParameterSource& s = window.source();
    ASSERT_EQ(s.parameterCount(), 3);
    EXPECT_EQ(s.name(1), "Cutoff");
    struct Case {
        int32_t index, min, max, value;
        const char* text;
    };
    // Continuous controls are places from 0 to 1000. Level 500 is the middle of 0 to 2, so 1.
    // Cutoff 566 fits a logarithmic range from 20 to 20000 Hz: ln(1000 / 20) / ln(20000 / 20) is
    // about 0.566. Shape has four labelled points and uses their numbers directly.
    for (const Case& c : {Case{0, 0, 1000, 500, "1"}, Case{1, 0, 1000, 566, "1000 Hz"}, Case{2, 0, 3, 1, "Saw"}}) {
        EXPECT_EQ(s.minValue(c.index), c.min) << c.index;
        EXPECT_EQ(s.maxValue(c.index), c.max) << c.index;
        EXPECT_EQ(s.value(c.index), c.value) << c.index;
        EXPECT_EQ(s.defaultValue(c.index), c.value) << c.index;
        EXPECT_EQ(s.valueText(c.index, c.value), c.text) << c.index;
    }
    EXPECT_EQ(s.valueText(2, 0), "Sine");
    EXPECT_EQ(s.valueText(1, 1000), "2e+04 Hz");
    // The first part is the name cut to 15 characters, the second the full name.
    EXPECT_EQ(window.title(), "Vantor Test Ton - Vantor Test Tone");
}

TEST(Lv2Window, AKnobChangeReachesTheMachineAndUndoSetsItBack) {
    Lv2Fixture f;
    const int32_t tone = f.add(MACHINE_LV2_INSTRUMENT, TONE);
    ASSERT_GT(tone, 0);
    UndoHistory history;
    ParameterEdits edits;
    // The history learns of a change through this callback, so it has to be set before the first
    // edit that should be undone.
    edits.changed = [&](const ParameterChange& c) { recordPluginParameter(&history, *f.song, c); };
    Lv2MachineWindow window(*f.song, tone, f.lv2(tone), edits);
    // The three values stand for levels 1.2, 1.6 and 2. A single undo must lead back to 1, not to
    // 1.6.
    for (int32_t v : {600, 800, 1000}) edits.set(window.source(), 0, v);  // one run of a knob: one step
    EXPECT_EQ(f.value(tone, "level"), 2.0f);
    history.undo();
    EXPECT_EQ(f.value(tone, "level"), 1.0f);
    history.redo();
    EXPECT_EQ(f.value(tone, "level"), 2.0f);
    window.panel().reset();
    EXPECT_EQ(f.value(tone, "level"), 1.0f);
}

TEST(Lv2Window, APluginsOwnPresetSetsItsControlsAsAUsersChange) {
    Lv2Fixture f;
    const int32_t gain = f.add(MACHINE_LV2_EFFECT, test::GAIN);
    ASSERT_GT(gain, 0);
    UndoHistory history;
    ParameterEdits edits;
    edits.changed = [&](const ParameterChange& c) { recordPluginParameter(&history, *f.song, c); };
    Lv2MachineWindow window(*f.song, gain, f.lv2(gain), edits);
    const std::vector<Lv2Preset> presets = window.presets();
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].label, "Loud and low");
    ASSERT_TRUE(window.applyPreset(presets[0].uri));
    EXPECT_EQ(f.value(gain, "level"), 2.0f);
    EXPECT_EQ(f.value(gain, "offset"), -0.5f);
    while (history.undoCount() > 0) history.undo();
    // The loop above undoes whatever is there, so the test does not depend on how many steps the
    // two controls take.
    EXPECT_EQ(f.value(gain, "level"), 1.0f);
    EXPECT_EQ(f.value(gain, "offset"), 0.0f);
    EXPECT_FALSE(window.applyPreset("urn:vantor:test:no-such-preset"));
}

TEST(Lv2Window, PresetFilesKeepControlsAcrossTheirRangeInAFileNamedAfterThePlugin) {
    Lv2Fixture f;
    const int32_t tone = f.add(MACHINE_LV2_INSTRUMENT, TONE);
    ASSERT_GT(tone, 0);
    test::TempDir dir;
    Lv2PresetTarget target(f.plugin(tone), dir.path());
    // The colons of the plug-in's URI become underscores in the file name.
    EXPECT_EQ(target.libraryPath(), dir.path() + "/urn_vantor_test_tone");
    f.set(tone, "cutoff", 20000.0f);
    f.set(tone, "shape", 3.0f);
    PresetDialogModel presets(target, f.messages);
    presets.open();
    presets.save("Bright");
    // Both controls move to the other end first, so the values checked below can come from nothing
    // but the preset.
    f.set(tone, "cutoff", 20.0f);
    f.set(tone, "shape", 0.0f);
    // A second model has to read the preset back from the file instead of using what the first one
    // holds in memory.
    PresetDialogModel again(target, f.messages);
    again.open();
    ASSERT_EQ(again.presets().size(), 1u);
    again.select(0);
    again.use();
    EXPECT_EQ(f.value(tone, "cutoff"), 20000.0f);
    EXPECT_EQ(f.value(tone, "shape"), 3.0f);
    EXPECT_TRUE(f.messages.messages.empty());
}

TEST(Lv2Window, ThePresetDialogListsThePluginsOwnPresetsAfterTheFilesAndNeverChangesThem) {
    Lv2Fixture f;
    const int32_t gain = f.add(MACHINE_LV2_EFFECT, test::GAIN);
    ASSERT_GT(gain, 0);
    test::TempDir dir;
    ParameterEdits edits;
    Lv2MachineWindow window(*f.song, gain, f.lv2(gain), edits);
    Lv2PresetTarget target(f.plugin(gain), dir.path());
    int applied = 0;
    PresetDialogModel model(target, f.messages);
    // The callback counts how often one of the plug-in's own presets is applied.
    model.setOwnPresets(window.dialogPresets([&] { ++applied; }));
    model.open();
    model.save("Zero");  // a file preset of the defaults
    ASSERT_EQ(model.listSize(), 2);
    EXPECT_FALSE(model.isOwn(0));
    ASSERT_TRUE(model.isOwn(1));
    // ownPresets counts from 0 by itself, while the list puts the file preset first: list place 1
    // is own preset 0.
    EXPECT_EQ(model.ownPresets()[0].name, "Loud and low");

    // With preview on, selecting a preset is enough to apply it.
    model.preview = true;
    model.select(1);
    EXPECT_EQ(f.value(gain, "level"), 2.0f);
    EXPECT_EQ(f.value(gain, "offset"), -0.5f);
    EXPECT_EQ(applied, 1);
    // Read-only: saving over it, deleting and exporting it leave the list and the file as they were.
    model.save("Loud and low");
    model.deleteSelected();
    EXPECT_FALSE(model.exportTo(dir.file("out.prs")));
    EXPECT_EQ(model.listSize(), 2);
    // Reading the file afresh shows that the refused actions did not change it on disk either.
    PresetDialogModel reread(target, f.messages);
    reread.open();
    ASSERT_EQ(reread.presets().size(), 1u);
    EXPECT_EQ(reread.presets()[0].values, model.presets()[0].values);

    // A file preset, then the plug-in's again on closing.
    model.select(0);
    EXPECT_NEAR(f.value(gain, "level"), 1.0f, 1e-3f);  // held as a place across the range
    model.select(1);
    // A change by hand after the selection: closing applies the selected preset again, so level
    // goes back from 3 to 2.
    f.set(gain, "level", 3.0f);
    model.close();
    EXPECT_EQ(f.value(gain, "level"), 2.0f);
    EXPECT_TRUE(f.messages.messages.empty());
}

} // namespace
} // namespace vantor
