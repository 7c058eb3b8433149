/*
 * Checks the machine window of a plug-in: its program and parameter lists, slider, knob panel,
 * pane sizes and randomizing. A fake plug-in is filled in by each test and logs the programs and
 * parameters sent to it. Slider moves and random values pass through the fixture's edits, which
 * also report each change to a list, so a test can compare what the plug-in received with what was
 * reported. The last constructor argument tells the window whether native plug-in editors can be
 * shown. Values are fractions from 0 to 1 on the plug-in's side and whole numbers from 0 to 1000
 * in the window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "editor/pseudo_random.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/vst_editor/vst_controls.h"
#include "editor/vst_editor/vst_editor_layout.h"
#include "editor/vst_editor/vst_machine_window.h"
#include "support/test_song.h"

using namespace vantor;

namespace {

// A plug-in with programs, parameters and an optional editor rectangle, recording what it is sent.
class FakeVst final : public VstControls {
public:
    std::vector<std::string> programs;
    int32_t current = 0;
    std::vector<std::string> names;
    std::vector<float> values;
    std::vector<bool> automatable;
    bool editor = false;
    std::optional<std::vector<int32_t>> rect;  // top, left, bottom, right
    std::vector<int32_t> programsSet;
    std::vector<std::pair<int32_t, float>> parametersSet;

    // Keeps names, values and automatable equally long. The count comes from values alone, while
    // the other two are read with at(), which throws if they are shorter.
    explicit FakeVst(int32_t parameters = 0) {
        for (int32_t i = 0; i < parameters; ++i) {
            names.push_back(std::string(1, 'P').append(std::to_string(i)));
            values.push_back(0.0f);
            automatable.push_back(false);
        }
    }

    // The slot that reported changes must carry.
    int32_t machineSlot() const override { return 3; }
    bool isLoaded() const override { return true; }
    std::string productName() const override { return "Fake Product"; }
    int32_t programCount() const override { return static_cast<int32_t>(programs.size()); }
    int32_t currentProgram() const override { return current; }
    // Throws for a program outside the list, so a window that asks for one fails its test.
    std::string programName(int32_t program) const override { return programs.at(program); }
    // Only logs the request; current stays as the test set it, so a choice does not alter the
    // reported program.
    void setProgram(int32_t program) override { programsSet.push_back(program); }
    int32_t parameterCount() const override { return static_cast<int32_t>(values.size()); }
    std::string parameterName(int32_t index) const override { return names.at(index); }
    bool isAutomatable(int32_t index) const override { return automatable.at(index); }
    float parameter(int32_t index) const override { return index < parameterCount() ? values[index] : 0.0f; }
    void setParameter(int32_t index, float value) override {
        // Logged before the range check, so a send past the last parameter still shows up in the
        // log although no value changes.
        parametersSet.emplace_back(index, value);
        if (index < parameterCount()) values[index] = value;
    }
    bool parameterText(int32_t index, std::string& text) const override {
        // Two ways to fail: here the text is filled in although the result is false, while
        // "Silent" below returns false and leaves the caller's text untouched.
        if (index >= parameterCount()) {
            text = "NumParams Exeeded";
            return false;
        }
        if (names[index] == "Silent") return false;  // writes no text of its own
        // The cast cuts off the fraction after scaling, so 0.25 reads "25%".
        text = std::to_string(static_cast<int>(values[index] * 100));
        text += '%';
        return true;
    }
    bool hasEditor() const override { return editor; }
    bool editorRect(int32_t& top, int32_t& left, int32_t& bottom, int32_t& right) const override {
        // The four outputs are left unwritten when the plug-in states no rectangle.
        if (!rect) return false;
        top = (*rect)[0], left = (*rect)[1], bottom = (*rect)[2], right = (*rect)[3];
        return true;
    }
    void openEditor(uintptr_t) override {}
    void idleEditor() override {}
    void closeEditor() override {}
    void setEditorSink(VstEditorSink*) override {}
};

class VstMachineWindowTest : public ::testing::Test {
protected:
    test::SongFixture fixture;
    ParameterEdits edits;
    std::vector<ParameterChange> changes;
    VstMachineWindowTest() {
        // Captures this, which is sound because edits is a member and goes away together with the
        // fixture.
        edits.changed = [this](const ParameterChange& change) { changes.push_back(change); };
    }
};

TEST_F(VstMachineWindowTest, ProgramListNumbersFromOneAndSelectsTheCurrentProgram) {
    FakeVst plugin;
    plugin.programs = {"Init", "<unnamed>", "Bass"};
    plugin.current = 2;
    VstMachineWindow window(*fixture.song, plugin, edits, true);
    EXPECT_EQ(window.form().programEntries(), (std::vector<std::string>{"1: Init", "2: <unnamed>", "3: Bass"}));
    EXPECT_EQ(window.form().selectedProgram(), 2);
    // Choices count from zero although the list shows numbers from one: 1 means "2: <unnamed>",
    // and 3 is already past the three entries.
    window.form().chooseProgram(1);
    window.form().chooseProgram(3);  // past the list: nothing
    EXPECT_EQ(plugin.programsSet, std::vector<int32_t>{1});
    plugin.current = 7;  // a plug-in reporting a program it does not have selects none
    EXPECT_EQ(window.form().selectedProgram(), -1);
}

TEST_F(VstMachineWindowTest, ParameterListMarksAutomatableParametersAndNumbersInHex) {
    FakeVst plugin(27);
    plugin.automatable[0] = true;
    // Index 26 is 1A in hexadecimal, which tells a hexadecimal number from a decimal one; the
    // number is padded to three digits.
    plugin.names[26] = "Cutoff";
    VstMachineWindow window(*fixture.song, plugin, edits, true);
    const std::vector<std::string> entries = window.form().parameterEntries();
    ASSERT_EQ(entries.size(), 27u);
    EXPECT_EQ(entries[0], "(A)000: P0");
    EXPECT_EQ(entries[1], "(_)001: P1");
    EXPECT_EQ(entries[26], "(_)01A: Cutoff");
}

TEST_F(VstMachineWindowTest, SliderShowsTheCurrentParameterFromTheTopAndSendsMovesThroughTheEdits) {
    FakeVst plugin(2);
    plugin.values = {0.25f, 0.8f};
    VstMachineWindow window(*fixture.song, plugin, edits, true);
    DefaultVstGui& form = window.form();
    // The slider runs downwards, so its position is 1000 minus the value: 0.25 is 250 and sits at
    // 750, and 0.8 sits at 200.
    EXPECT_EQ(form.sliderPosition(), 750);
    EXPECT_EQ(form.textLine(), "25%");
    form.chooseParameter(1);
    EXPECT_EQ(form.sliderPosition(), 200);
    form.chooseParameter(2);  // no such parameter: the current one stays
    EXPECT_EQ(form.currentParameter(), 1);

    // Position 100 means the value 1000 - 100 = 900, sent to the plug-in as 0.9. The reported
    // change holds whole numbers, from 800 to 900.
    form.moveSlider(100);
    ASSERT_EQ(plugin.parametersSet.size(), 1u);
    EXPECT_EQ(plugin.parametersSet[0].first, 1);
    EXPECT_FLOAT_EQ(plugin.parametersSet[0].second, 0.9f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].slot, 3);
    EXPECT_EQ(changes[0].before, 800);
    EXPECT_EQ(changes[0].after, 900);
    form.moveSlider(-50);  // held to the slider's range: the top is 1.0
    EXPECT_FLOAT_EQ(plugin.values[1], 1.0f);
}

TEST_F(VstMachineWindowTest, ValuesOutsideTheUnitRangeShowAtTheNearestEnd) {
    FakeVst plugin(3);
    // One value above the range, one below and one that is not a number, which has no nearest end
    // and counts as 0. The first is the current parameter, so its 1000 puts the slider at 0, the
    // top.
    plugin.values = {1.7f, -0.2f, std::numeric_limits<float>::quiet_NaN()};
    VstMachineWindow window(*fixture.song, plugin, edits, true);
    EXPECT_EQ(window.parameters().value(0), 1000);
    EXPECT_EQ(window.parameters().value(1), 0);
    EXPECT_EQ(window.parameters().value(2), 0);
    EXPECT_EQ(window.form().sliderPosition(), 0);
}

TEST_F(VstMachineWindowTest, ValueTextFallsBackToTheShownNumber) {
    FakeVst plugin(2);
    plugin.names[1] = "Silent";
    // 0.4567 becomes 456, cut off and not rounded. That number is the text shown when the plug-in
    // supplies none.
    plugin.values = {0.5f, 0.4567f};
    VstMachineWindow window(*fixture.song, plugin, edits, true);
    EXPECT_EQ(window.parameters().valueText(0, 500), "50%");
    EXPECT_EQ(window.parameters().valueText(1, 456), "456");
    EXPECT_EQ(window.panel().cell(1).valueText, "456");
}

TEST_F(VstMachineWindowTest, KnobPaneWithoutEditorFollowsTheColumnRule) {
    struct Case {
        int32_t parameters;
        int32_t columns;
        int32_t rows;
    };
    // Rows are the parameters divided by the columns, rounded up: 5 in 2 columns need 3 rows, and
    // 40 in 3 columns need 14. At 134 by 28 per cell, the last case gives a pane of 402 by 392.
    for (const Case& c : {Case{4, 1, 4}, Case{5, 2, 3}, Case{1, 1, 1}, Case{40, 3, 14}}) {
        FakeVst plugin(c.parameters);
        VstMachineWindow window(*fixture.song, plugin, edits, true);
        SCOPED_TRACE(c.parameters);
        EXPECT_FALSE(window.showsOwnEditor());
        EXPECT_EQ(window.panel().columns(), c.columns);
        EXPECT_EQ(window.panel().rows(), c.rows);
        EXPECT_EQ(window.leftPaneSize(), (PaneSize{c.columns * 134, c.rows * 28}));
    }
}

TEST_F(VstMachineWindowTest, EditorPaneTakesTheReportedRectangleHeldToSaneSides) {
    struct Case {
        std::optional<std::vector<int32_t>> rect;
        PaneSize expected;
    };
    // Rectangles are top, left, bottom, right, while the expected sizes are width, then height.
    // The second gives 656 - 20 = 636 wide and 118 - 10 = 108 high. Negative sides rise to the
    // minimum, and the 65535 of the widest rectangle drops to the maximum.
    const Case cases[] = {
        {std::vector<int32_t>{0, 0, 372, 392}, {392, 372}},
        {std::vector<int32_t>{10, 20, 118, 656}, {636, 108}},
        {std::vector<int32_t>{100, 100, 0, 0}, {MIN_EDITOR_SIDE, MIN_EDITOR_SIDE}},  // upside down
        {std::vector<int32_t>{-32768, -32768, 32767, 32767}, {MAX_EDITOR_SIDE, MAX_EDITOR_SIDE}},
        {std::nullopt, {320, 240}},  // states no size
    };
    for (const Case& c : cases) {
        FakeVst plugin(5);
        plugin.editor = true;
        plugin.rect = c.rect;
        VstMachineWindow window(*fixture.song, plugin, edits, true);
        EXPECT_TRUE(window.showsOwnEditor());
        EXPECT_FALSE(window.editorUnavailable());
        EXPECT_EQ(window.leftPaneSize(), c.expected);
    }
}

TEST_F(VstMachineWindowTest, WithoutNativeWindowsAnEditorPlugInShowsTheKnobPanelAndTheNote) {
    FakeVst plugin(5);
    plugin.editor = true;
    plugin.rect = std::vector<int32_t>{0, 0, 372, 392};
    VstMachineWindow window(*fixture.song, plugin, edits, false);
    EXPECT_FALSE(window.showsOwnEditor());
    EXPECT_TRUE(window.editorUnavailable());
    // The stated rectangle is ignored here: five knobs take 2 columns and 3 rows, so 2 * 134 = 268
    // by 3 * 28 = 84.
    EXPECT_EQ(window.leftPaneSize(), (PaneSize{268, 84}));
    // A plug-in without an editor has nothing to miss, so the note must stay away even without
    // native windows.
    FakeVst plain(5);
    EXPECT_FALSE(VstMachineWindow(*fixture.song, plain, edits, false).editorUnavailable());
}

TEST(VstEditorLayout, ClientAreaHoldsBothPanesSideBySideBelowTheMenu) {
    // Widths add up: left pane, 4 between, then 228. The height is the taller of the left pane and
    // 338, plus 20 for the menu, so 372 wins here and 338 wins over 112 below.
    EXPECT_EQ(vstEditorClientSize({392, 372}, 4, 20), (PaneSize{392 + 4 + 228, 372 + 20}));
    EXPECT_EQ(vstEditorClientSize({134, 112}, 4, 20), (PaneSize{134 + 4 + 228, 338 + 20}));
}

TEST_F(VstMachineWindowTest, RandomParametersSendsTheSequenceOver32768) {
    FakeVst plugin(3);
    VstMachineWindow window(*fixture.song, plugin, edits, true);
    window.randomize();
    ASSERT_EQ(plugin.parametersSet.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(plugin.parametersSet[i].first, i);
        const float value = plugin.parametersSet[i].second;
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);
        // Multiplying by a power of two is exact in a float, so the comparison needs no tolerance.
        // With 1.0 excluded above, r is at most 32767.
        EXPECT_EQ(value * 32768.0f, std::floor(value * 32768.0f));  // r / 32768 for an integer r
    }
    EXPECT_EQ(changes.size(), 3u);
}

} // namespace
