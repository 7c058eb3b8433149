/*
 * Checks a plugin window's knobs, presets and computer keyboard without opening a window.
 * `KnobPanel` turns mouse positions into parameter indexes and new values, which it sends to a
 * `ParameterSource`; `ParameterEdits` passes each change on through its `changed` callback with
 * the values before and after. A fake source keeps plain numbers, so tests can set a value and
 * read the result directly. The keyboard tests look at the notes and note-offs that reach a test
 * generator.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "editor/pseudo_random.h"
#include "editor/pattern/note_keys.h"
#include "editor/plugin_windows/edited_preset_target.h"
#include "editor/plugin_windows/keyboard_play.h"
#include "editor/plugin_windows/knob_panel.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/plugin_windows/parameter_source.h"
#include "editor/virtual_keys.h"
#include "plugins/presets/preset_target.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// Parameters sharing one range, the values kept here.
class FakeSource final : public ParameterSource {
public:
    FakeSource(int32_t count, int32_t low, int32_t high) : values(count, low), low_(low), high_(high) {}
    int32_t machineSlot() const override { return 7; }
    int32_t parameterCount() const override { return static_cast<int32_t>(values.size()); }
    int32_t minValue(int32_t) const override { return low_; }
    int32_t maxValue(int32_t) const override { return high_; }
    int32_t value(int32_t i) const override { return values[i]; }
    std::string name(int32_t i) const override {
        char text[16];
        std::snprintf(text, sizeof text, "P%d", i);
        return text;
    }
    std::string valueText(int32_t, int32_t v) const override { return std::to_string(v); }
    bool canReset() const override { return resettable; }
    int32_t defaultValue(int32_t) const override { return 100; }
    void setValue(int32_t i, int32_t v) override { values[i] = v; sent.push_back(v); }
    // The remainder keeps the value from 0 to the upper limit: with 255, a random 300 becomes 44.
    // This suits the range starting at 0 that the randomising test uses.
    void setRandom(int32_t i, int32_t random) override { values[i] = random % (high_ + 1); }

    std::vector<int32_t> values;
    std::vector<int32_t> sent;
    bool resettable = true;

private:
    int32_t low_, high_;
};

// The panel is built on the source and the edits, so both must be declared before it.
struct KnobPanelTest : testing::Test {
    FakeSource source{10, 0, 255};
    ParameterEdits edits;
    KnobPanel panel{source, edits, 3};
};

TEST_F(KnobPanelTest, TenParametersInThreeColumnsFillColumnByColumn) {
    // Ten parameters in three columns need 10 / 3 rounded up, 4 rows. That makes 12 cells of 134
    // by 28 pixels, two of them without a parameter.
    EXPECT_EQ(panel.rows(), 4);
    EXPECT_EQ(panel.width(), 3 * 134);
    EXPECT_EQ(panel.height(), 4 * 28);
    EXPECT_EQ(panel.cellCount(), 12);
    // Parameter 4 is column 1, row 0.
    KnobCell four = panel.cell(4);
    EXPECT_EQ(four.x, 134);
    EXPECT_EQ(four.y, 0);
    EXPECT_EQ(panel.parameterAt(134 + 5, 3), 4);
    // The last pixel of column 0 and of row 3 still belongs to parameter 3; one pixel further
    // right begins the next column.
    EXPECT_EQ(panel.parameterAt(133, 3 * 28 + 27), 3);
    // The two cells that end the third column are empty boxes in the normal colours.
    for (int32_t c : {10, 11}) {
        KnobCell empty = panel.cell(c);
        EXPECT_EQ(empty.parameter, -1);
        EXPECT_EQ(empty.picture, -1);
        EXPECT_TRUE(empty.name.empty());
        EXPECT_EQ(empty.colours.nameBackground, normalKnobColours().nameBackground);
    }
    EXPECT_EQ(panel.cell(11).x, 268);
    EXPECT_EQ(panel.cell(11).y, 84);
    // The first two points lie in the empty cells 11 and 10; the others lie just outside the left,
    // bottom and right edges, where -1 must come back too.
    for (auto [x, y] : {std::pair{268 + 10, 84 + 3}, {268, 56}, {-1, 0}, {0, 4 * 28}, {3 * 134, 0}})
        EXPECT_EQ(panel.parameterAt(x, y), -1) << x << "," << y;
    EXPECT_FALSE(panel.press(270, 90));
    EXPECT_FALSE(panel.dragging());
}

TEST(KnobLayout, ColumnsPicturesAndParsing) {
    // At least one column is used, even for zero or a negative setting.
    EXPECT_EQ(nativeKnobColumns(0), 1);
    EXPECT_EQ(nativeKnobColumns(-3), 1);
    EXPECT_EQ(nativeKnobColumns(4), 4);
    // count, columns
    for (auto [count, columns] : {std::pair{0, 1}, {4, 1}, {5, 2}, {19, 2}, {20, 3}, {40, 3}, {100, 5}})
        EXPECT_EQ(vstKnobColumns(count), columns) << count;
    FakeSource five(5, 0, 1000);
    ParameterEdits edits;
    // Five parameters get two columns, and 5 / 2 rounded up gives 3 rows.
    EXPECT_EQ(KnobPanel(five, edits, vstKnobColumns(5)).rows(), 3);

    // value, min, max, picture
    for (auto [v, lo, hi, picture] : {std::tuple{0, 0, 255, 0}, {255, 0, 255, 63}, {128, 0, 255, 31},
                                      {5, 5, 5, 0}, {-10, -10, 10, 0}, {10, -10, 10, 63}, {300, 0, 255, 63}})
        EXPECT_EQ(knobPicture(v, lo, hi), picture) << v;

    for (auto [text, value] : {std::pair{"99999", 99999LL}, {"-12abc", -12LL}, {"+7", 7LL}, {"abc", 0LL}, {"", 0LL},
                               {"  42", 42LL}, {"1234567890123456789", 123456789012345LL}, {"--3", 0LL}})
        EXPECT_EQ(parseNewValue(text), value) << text;
}

TEST_F(KnobPanelTest, DragCoversTheRangeIn63PixelsCoarseAnd630Fine) {
    // 200 % 28 is 4, a pixel in row 0, so this takes hold of parameter 0.
    ASSERT_TRUE(panel.press(10, 200 % 28));
    const int32_t y0 = 200 % 28;
    // Moving up raises the value. The pointer ends above the panel at y = -59, so a drag must go
    // on outside it.
    panel.drag(y0 - 63, false);
    EXPECT_EQ(source.values[0], 255);
    EXPECT_EQ(panel.cell(0).colours.nameBackground, draggedKnobColours().nameBackground);
    panel.release();
    EXPECT_EQ(panel.cell(0).colours.nameBackground, normalKnobColours().nameBackground);

    source.values[1] = 0;
    ASSERT_TRUE(panel.press(10, 28 + 5));
    panel.drag(33, true);  // Shift: fine mode starts here
    // One pixel short of the full way: 629 * 255 / 630 is 254.6, cut to 254. The next pixel
    // reaches 255.
    panel.drag(33 - 629, true);
    EXPECT_EQ(source.values[1], 254);
    panel.drag(33 - 630, true);
    EXPECT_EQ(source.values[1], 255);
    // Dragging past the range holds at its ends.
    panel.drag(33 + 5000, true);
    EXPECT_EQ(source.values[1], 0);
    // Leaving fine mode takes the value and row anew: no jump.
    panel.drag(40, true);
    const int32_t before = source.values[1];
    // Same row, only Shift let go: the coarse drag must start from the value already reached.
    panel.drag(40, false);
    EXPECT_EQ(source.values[1], before);
    panel.drag(40 - 63, false);
    EXPECT_EQ(source.values[1], 255);
    // The parameter stays selected through all the changes of mode.
    EXPECT_EQ(panel.selected(), 1);
}

TEST_F(KnobPanelTest, NewValueHoldsTypedNumbersToTheRange) {
    source.values[10 - 1] = 17;
    EXPECT_EQ(panel.newValueTitle(9), "Param:'09:P9' (Range from 0 to 255)");
    EXPECT_EQ(panel.newValueText(9), "17");
    std::vector<ParameterChange> changes;
    edits.changed = [&](const ParameterChange& c) { changes.push_back(c); };
    panel.enterNewValue(9, std::string("99999"));
    EXPECT_EQ(source.values[9], 255);
    panel.enterNewValue(9, std::string("-4"));
    EXPECT_EQ(source.values[9], 0);
    // Cancel is reported like an edit, from 0 to 0, which makes it the third change; the call for
    // parameter 12 below adds none.
    panel.enterNewValue(9, std::nullopt);  // Cancel sends the value it had
    EXPECT_EQ(source.values[9], 0);
    panel.enterNewValue(12, std::string("3"));  // no such parameter
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].slot, 7);
    EXPECT_EQ(changes[0].before, 17);
    EXPECT_EQ(changes[0].after, 255);
}

TEST_F(KnobPanelTest, ResetAndRandomTouchEveryParameter) {
    // Starts a drag on purpose, since `reset()` has to end it before giving out the defaults.
    panel.press(5, 5);
    panel.reset();
    EXPECT_FALSE(panel.dragging());
    EXPECT_EQ(source.values, std::vector<int32_t>(10, 100));
    // A source that cannot reset must be left alone: the ones set here have to survive the call.
    source.resettable = false;
    source.values.assign(10, 1);
    panel.reset();
    EXPECT_EQ(source.values, std::vector<int32_t>(10, 1));
    PseudoRandom random;
    panel.randomize(random);
    // Fails only if all ten values came out as 1 again.
    EXPECT_NE(source.values, std::vector<int32_t>(10, 1));
}

TEST(EditedPresetTargetTest, AppliedPresetValuesAreReportedAsChanges) {
    FakeSource source(2, 0, 255);
    // Presets reach the machine on their own path, here straight into the source's values.
    class Target final : public PresetTarget {
    public:
        // Holds a pointer to the source without owning it, so a preset value written here is at
        // once what the source reads back.
        explicit Target(FakeSource& s) : s_(&s) {}
        bool isVst() const override { return false; }
        const std::string& libraryPath() const override { return path_; }
        int32_t parameterCount() const override { return 2; }
        int32_t presetValue(int32_t i) const override { return s_->values[i]; }
        void applyPresetValue(int32_t i, int32_t v) override {
            if (i < 2) s_->values[i] = v;
        }

    private:
        FakeSource* s_;
        std::string path_ = "/x/synth.so";
    } plain(source);
    ParameterEdits edits;
    std::vector<ParameterChange> changes;
    edits.changed = [&](const ParameterChange& c) { changes.push_back(c); };
    // Wraps the plain target: calls are passed on to it, and the wrapper adds the report that the
    // plain path does not make.
    EditedPresetTarget target(plain, source, edits);
    EXPECT_EQ(target.libraryPath(), "/x/synth.so");
    target.applyPresetValue(1, 40);
    // The plain target ignores index 5 and the source has no such parameter, so the count of
    // changes stays at one.
    target.applyPresetValue(5, 1);  // beyond the parameters: nothing to report
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].index, 1);
    EXPECT_EQ(changes[0].before, 0);
    EXPECT_EQ(changes[0].after, 40);
}

TEST(KeyboardPlayTest, OneNoteWhileHeldOffOnReleaseOctaveKeys) {
    test::SongFixture f;
    const int32_t slot = f.addGenerator();
    auto& machine = f.at<test::TestGenerator>(slot);
    f.song->octave = 4;
    f.song->selectedGeneratorBus = 5;
    KeyboardPlay play(*f.song, slot);

    EXPECT_TRUE(play.keyPress('Q', false, false, KEYBOARD_STANDARD));
    // A held key repeats as release and press pairs marked as repeats.
    for (int i = 0; i < 3; ++i) {
        play.keyRelease('Q', true, true);
        EXPECT_FALSE(play.keyPress('Q', false, true, KEYBOARD_STANDARD));
    }
    play.keyRelease('Q', false, true);
    // Only the first press and the final release reach the machine; the three repeated pairs leave
    // no trace.
    ASSERT_EQ(machine.ticks.size(), 2u);
    EXPECT_EQ(machine.ticks[0].first, 0);
    // Q is 12 in the key layout, and octave 4 adds 4 * 12 = 48.
    EXPECT_EQ(machine.ticks[0].second.note, 12 + 48);
    EXPECT_EQ(machine.ticks[0].second.instrument, 0);
    // The note carries the selected generator bus, not the slot the keyboard plays to.
    EXPECT_EQ(machine.ticks[0].second.machine, 5);
    EXPECT_EQ(machine.ticks[1].second.note, NOTE_OFF);

    f.song->octave = 8;
    play.keyPress('P', false, false, KEYBOARD_STANDARD);  // 28 + 96 is above the highest note
    // 28 + 96 = 124 is held at 119, the highest note, so the key still sounds.
    EXPECT_EQ(machine.ticks.back().second.note, 119);
    // This key sends a note-off by itself, without waiting for a release.
    play.keyPress('1', false, false, KEYBOARD_STANDARD);
    EXPECT_EQ(machine.ticks.back().second.note, NOTE_OFF);
    const size_t ticks = machine.ticks.size();
    EXPECT_FALSE(play.keyPress(VK_F1, false, false, KEYBOARD_STANDARD));
    EXPECT_EQ(machine.ticks.size(), ticks);

    play.keyPress(VK_MULTIPLY, false, false, KEYBOARD_STANDARD);
    // The octave is already at its top, 8, so the key that raises it changes nothing; the ten
    // steps down below stop at 0 in the same way.
    EXPECT_EQ(f.song->octave, 8);
    for (int i = 0; i < 10; ++i) play.keyPress(VK_DIVIDE, false, false, KEYBOARD_STANDARD);
    EXPECT_EQ(f.song->octave, 0);
    play.keyPress(VK_MULTIPLY, false, false, KEYBOARD_STANDARD);
    EXPECT_EQ(f.song->octave, 1);
    // The French layout's W is its lower C.
    play.keyPress('W', false, false, KEYBOARD_FRENCH);
    EXPECT_EQ(machine.ticks.back().second.note, 12);
}

// Q held, W pressed over it, then Q released: the later note keeps sounding unless every release
// sends "off"; W's release ends it either way.
TEST(KeyboardPlayTest, AKeyLetGoUnderALaterOneLeavesItSoundingWhenReleasesAreOwnKeysOnly) {
    for (const bool ownKeyOnly : {true, false}) {
        test::SongFixture f;
        const int32_t slot = f.addGenerator();
        auto& machine = f.at<test::TestGenerator>(slot);
        KeyboardPlay play(*f.song, slot);
        play.keyPress('Q', false, false, KEYBOARD_STANDARD);
        play.keyPress('W', false, false, KEYBOARD_STANDARD);
        play.keyRelease('Q', false, ownKeyOnly);
        // Releasing Q sends a note-off only when releases are not tied to their own key; otherwise
        // W's note stays the last tick.
        EXPECT_EQ(machine.ticks.back().second.note == NOTE_OFF, !ownKeyOnly) << ownKeyOnly;
        play.keyRelease('W', false, ownKeyOnly);
        EXPECT_EQ(machine.ticks.back().second.note, NOTE_OFF) << ownKeyOnly;
        play.keyRelease(VK_SHIFT, false, ownKeyOnly);  // nothing sounds: a non-note key's release
        // With own keys only, the ticks are Q, W and the off from W, 3 in all. Otherwise each of
        // the three releases sends an off, Shift's included, which makes 5.
        EXPECT_EQ(machine.ticks.size(), ownKeyOnly ? 3u : 5u) << ownKeyOnly;
    }
}

} // namespace
} // namespace vantor
