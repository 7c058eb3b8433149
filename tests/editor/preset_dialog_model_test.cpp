/*
 * Exercises a dialog model that keeps a plug-in's presets in a .prs file beside its library.
 * FakeTarget plays the machine, holding parameter values and counting what is applied to it, and
 * PresetFixture gives each test a folder of its own. Many tests lay down a preset file as raw
 * bytes, open a model on the target, drive it, and then parse the file again to see what was
 * really stored. Messages land in the fixture's recorder, where their number, caption or text is
 * checked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/disk/byte_reader.h"
#include "editor/plugin_windows/preset_dialog_model.h"
#include "plugins/presets/preset_file.h"
#include "plugins/presets/preset_target.h"
#include "support/test_song.h"
#include "support/writer_cases.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// A plug-in machine with n parameters that records what is applied to it.
class FakeTarget final : public PresetTarget {
public:
    // The values start as 0, 10, 20 and so on, which makes the machine's own settings easy to tell
    // from preset values in the checks below.
    FakeTarget(std::string path, int32_t n, bool vst = false) : path_(std::move(path)), vst_(vst), values(n) {
        for (int32_t i = 0; i < n; ++i) values[i] = 10 * i;
    }
    bool isVst() const override { return vst_; }
    const std::string& libraryPath() const override { return path_; }
    int32_t parameterCount() const override { return static_cast<int32_t>(values.size()); }
    int32_t presetValue(int32_t i) const override { return values[i]; }
    void applyPresetValue(int32_t i, int32_t v) override {
        values[i] = v;
        // Counting the calls shows that nothing was applied even where an applied value would
        // equal the old one.
        ++applies;
    }

    std::string path_;
    bool vst_;
    std::vector<int32_t> values;
    int applies = 0;
};

// "p007"-style names (also dodges a false -Wrestrict of g++ 12 on "p" + std::to_string).
std::string numbered(char prefix, int i) {
    // The longest int takes 11 characters, so with the prefix and the terminator at most 13 of the
    // 16 bytes are used.
    char text[16];
    std::snprintf(text, sizeof text, "%c%03d", prefix, i);
    return text;
}

// The folder name holds the process id and the test's name, so tests run side by side in several
// processes do not share files. gtest builds a new fixture for each test, so the recorded messages
// start out empty too.
struct PresetFixture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("vantor-presets-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string library() const { return (dir / "synth.so").string(); }
    // Must match what presetFilePath makes of library(), since the model finds its file through
    // the target's library path.
    std::string presetFile() const { return (dir / "synth.prs").string(); }

    std::vector<uint8_t> fileBytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an
        // empty vector and no failure here.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before a model opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    PresetFileContents readBack(const std::string& path) const {
        const std::vector<uint8_t> bytes = fileBytes(path);
        ByteReader r(bytes.data(), bytes.size());
        PresetFileContents c;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(parsePresetFile(r, MAX_PRESETS, c));
        return c;
    }
    std::vector<std::string> names(const PresetDialogModel& m) const {
        std::vector<std::string> out;
        for (const Preset& p : m.presets()) out.push_back(p.name);
        return out;
    }

    test::RecordedMessages messages;
};

TEST(PresetFilePath, ReplacesTheLibraryExtension) {
    EXPECT_EQ(presetFilePath("/p/synth.so"), "/p/synth.prs");
    EXPECT_EQ(presetFilePath("/p/a.so"), "/p/a.prs");  // not one character short
    EXPECT_EQ(presetFilePath("/p/odd"), "/p/odd.prs");
}

TEST(PresetFileWriting, HandlesEveryKindOfTarget) {
    test::checkWriterCases({"preset file", [](const std::string& path) {
                                SilentMessages messages;
                                return writePresetFile(path, {Preset{"Warm", {1, 2, 3}}}, 3, messages);
                            }});
}

TEST(PresetValues, VstValuesScaleTo16Bits) {
    // The scale is 65535 and the fraction is dropped: 0.5 gives 32767.5 and so 32767. Values
    // outside 0 to 1 are clamped to the nearer end.
    EXPECT_EQ(vstPresetValue(1.0f), 65535);
    EXPECT_EQ(vstPresetValue(0.5f), 32767);
    EXPECT_EQ(vstPresetValue(0.0f), 0);
    EXPECT_EQ(vstPresetValue(2.0f), 65535);
    EXPECT_EQ(vstPresetValue(-1.0f), 0);
    // NaN needs a rule of its own, as it compares false with both limits and its conversion to an
    // integer is undefined.
    EXPECT_EQ(vstPresetValue(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_FLOAT_EQ(vstParameterValue(65535), 1.0f);
}

TEST_F(PresetFixture, NoFileMeansNoPresetsAndTheFirstSaveCreatesIt) {
    FakeTarget target(library(), 3);
    PresetDialogModel model(target, messages);
    model.open();
    EXPECT_TRUE(model.presets().empty());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(model.filePath(), presetFile());

    model.save("Bright");
    model.save("");  // does nothing
    const PresetFileContents c = readBack(presetFile());
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.parameterCount, 3);
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.records[0].name, "Bright");
    EXPECT_EQ(c.records[0].values, (std::vector<int32_t>{0, 10, 20}));
    // The 8-byte header, one name field of 32 bytes and three values of 4 bytes make 52 bytes.
    EXPECT_EQ(fileBytes(presetFile()).size(), 8u + 32 + 12);
}

TEST_F(PresetFixture, SavedNamesKeepAlphabeticalOrderAndLongNamesAreCut) {
    FakeTarget target(library(), 1);
    PresetDialogModel model(target, messages);
    model.open();
    for (const char* name : {"pad", "Bass", "lead", "Arp"}) model.save(name);
    // 40 characters are cut to 31, one less than the 32-byte name field.
    model.save(std::string(40, 'z'));
    EXPECT_EQ(names(model), (std::vector<std::string>{"Arp", "Bass", "lead", "pad", std::string(31, 'z')}));

    // A second model on the same file shows that the order and the cut name survive a reload, not
    // just in the first model's memory.
    PresetDialogModel again(target, messages);
    again.open();
    EXPECT_EQ(names(again), names(model));
}

TEST_F(PresetFixture, SavingOverASelectedNameReplacesItsValues) {
    FakeTarget target(library(), 2);
    PresetDialogModel first(target, messages);
    first.open();
    first.save("A");
    first.save("B");

    // The machine changes after both presets were saved with 0 and 10, so the replaced preset can
    // be told from the one left alone.
    target.values = {7, 8};
    PresetDialogModel model(target, messages);
    model.open();
    // Index 0 is A. With a preset selected, save overwrites that one and takes no notice of the
    // name passed in.
    model.select(0);
    model.save("ignored when a name is selected");
    EXPECT_EQ(names(model), (std::vector<std::string>{"A", "B"}));
    const PresetFileContents c = readBack(presetFile());
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[0].values, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(c.records[1].values, (std::vector<int32_t>{0, 10}));
}

TEST_F(PresetFixture, The129thPresetIsRefusedAndNothingIsWritten) {
    FakeTarget target(library(), 1);
    std::vector<Preset> full;
    // Three digits with leading zeros keep p000 to p127 in alphabetical order as well as in number
    // order.
    for (int i = 0; i < MAX_PRESETS; ++i) full.push_back({numbered('p', i), {i}});
    writeBytes(presetFile(), presetFileBytes(full, 1));
    const auto before = fileBytes(presetFile());

    PresetDialogModel model(target, messages);
    model.open();
    EXPECT_EQ(model.presets().size(), 128u);
    model.save("one more");
    // The refusal has to come before the list or the file is touched: one message, still 128
    // presets, and the same bytes on disk.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Preset File Full");
    EXPECT_EQ(model.presets().size(), 128u);
    EXPECT_EQ(fileBytes(presetFile()), before);
}

TEST_F(PresetFixture, DamagedOrForeignFilesShowTheirMessage) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* caption;  // nullptr: no message
        size_t presets;
    };
    std::vector<Preset> two = {{"a", {1, 2}}, {"b", {3, 4}}};
    std::vector<uint8_t> truncated = presetFileBytes(two, 2);
    // One missing byte spoils only the second record; the first is still complete and is listed
    // without a message.
    truncated.resize(truncated.size() - 1);
    std::vector<uint8_t> hugeCount = presetFileBytes(two, 2);
    // Only the count in the header is altered. Both records are intact, so reading has to stop
    // where the bytes end and not where the count says.
    hugeCount[3] = 0x7f;
    const Case cases[] = {
        {{1, 0, 0}, "File Open Error", 0},                     // no header
        {presetFileBytes(two, 3), "Preset File Error", 0},     // another parameter count
        {truncated, nullptr, 1},                               // the last record is cut off
        {hugeCount, nullptr, 2},                               // the count claims more than there is
        {presetFileBytes({{"", {1, 2}}, {"x", {5, 6}}}, 2), nullptr, 1},  // empty names are not listed
    };
    for (const Case& c : cases) {
        // The recorder is shared by all the cases, so messages from the previous one must go
        // before this one is counted.
        messages.messages.clear();
        writeBytes(presetFile(), c.bytes);
        FakeTarget target(library(), 2);
        PresetDialogModel model(target, messages);
        model.open();
        EXPECT_EQ(model.presets().size(), c.presets);
        if (c.caption) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].caption, c.caption);
        } else {
            EXPECT_TRUE(messages.messages.empty());
        }
        EXPECT_EQ(fileBytes(presetFile()), c.bytes);  // opening never rewrites the file
    }
}

// The three blocks share one target, and each picks up the values the last one left. The first
// applies nothing, the second previews and restores 0 and 10, and the third applies 3 and 4 for
// good.
TEST_F(PresetFixture, PreviewUseAndCloseDecideWhatReachesTheMachine) {
    FakeTarget target(library(), 2);
    writeBytes(presetFile(), presetFileBytes({{"a", {1, 2}}, {"b", {3, 4}}}, 2));
    int repaints = 0;
    {
        PresetDialogModel model(target, messages);
        model.repaint = [&] { ++repaints; };
        model.open();
        model.select(1);  // preview unchecked
        model.close();
        EXPECT_EQ(target.applies, 0);
        EXPECT_FALSE(model.applied());
    }
    {
        PresetDialogModel model(target, messages);
        model.repaint = [&] { ++repaints; };
        model.open();
        model.preview = true;
        model.select(0);
        EXPECT_EQ(target.values, (std::vector<int32_t>{1, 2}));
        // A preset of two values repaints twice; the first block's model added nothing to this
        // count.
        EXPECT_EQ(repaints, 2);  // after each value
        model.select(-1);        // the working copy is selected again...
        model.close();           // ...and closing after a preview puts it back
        EXPECT_EQ(target.values, (std::vector<int32_t>{0, 10}));
    }
    {
        PresetDialogModel model(target, messages);
        model.open();
        model.select(1);
        // use applies the selected preset although preview is off, and works with no repaint
        // callback set.
        model.use();
        EXPECT_EQ(target.values, (std::vector<int32_t>{3, 4}));
    }
}

TEST_F(PresetFixture, DeleteRemovesTheSelectedPreset) {
    FakeTarget target(library(), 1);
    writeBytes(presetFile(), presetFileBytes({{"a", {1}}, {"b", {2}}, {"c", {3}}}, 1));
    PresetDialogModel model(target, messages);
    model.open();
    model.select(1);
    model.deleteSelected();
    EXPECT_EQ(names(model), (std::vector<std::string>{"a", "c"}));
    // The deletion reaches the file at once, without closing the model.
    EXPECT_EQ(readBack(presetFile()).records.size(), 2u);
}

TEST_F(PresetFixture, ImportFillsMissingValuesFromTheWorkingCopy) {
    FakeTarget target(library(), 3);
    const std::string other = (dir / "other.prs").string();
    // The imported file has one value per preset while the machine has three. The 5 is kept and
    // the machine's own 10 and 20 fill the other two places.
    writeBytes(other, presetFileBytes({{"short", {5}}}, 1));
    PresetDialogModel model(target, messages);
    model.open();
    model.save("mine");
    model.importFrom(other);
    ASSERT_EQ(names(model), (std::vector<std::string>{"mine", "short"}));
    EXPECT_EQ(model.presets()[1].values, (std::vector<int32_t>{5, 10, 20}));

    const std::string wide = (dir / "wide.prs").string();
    // The opposite case: four values for a machine of three, so the 9 is dropped. Alpha sorts
    // ahead of the presets already listed.
    writeBytes(wide, presetFileBytes({{"Alpha", {6, 7, 8, 9}}}, 4));
    model.importFrom(wide);
    ASSERT_EQ(names(model), (std::vector<std::string>{"Alpha", "mine", "short"}));
    EXPECT_EQ(model.presets()[0].values, (std::vector<int32_t>{6, 7, 8}));
    EXPECT_EQ(readBack(presetFile()).records.size(), 3u);

    // A file that cannot be opened gives one message and leaves the three presets in place.
    model.importFrom((dir / "missing.prs").string());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Couldn't open File. Operation Aborted");
    EXPECT_EQ(names(model).size(), 3u);
}

TEST_F(PresetFixture, ImportStopsAt128Presets) {
    FakeTarget target(library(), 1);
    std::vector<Preset> many;
    for (int i = 0; i < 100; ++i) many.push_back({numbered('m', i), {i}});
    writeBytes(presetFile(), presetFileBytes(many, 1));
    const std::string other = (dir / "other.prs").string();
    // The second file's presets get other names, o000 onwards, so none shares a name with those
    // already there. Of these 100 only 28 fit beside the first 100.
    for (auto& p : many) p.name[0] = 'o';
    writeBytes(other, presetFileBytes(many, 1));
    PresetDialogModel model(target, messages);
    model.open();
    model.importFrom(other);
    EXPECT_EQ(model.presets().size(), 128u);
    EXPECT_EQ(readBack(presetFile()).count, 128);
}

TEST_F(PresetFixture, ExportAppendsTheSelectedPreset) {
    FakeTarget target(library(), 2);
    writeBytes(presetFile(), presetFileBytes({{"a", {1, 2}}, {"b", {3, 4}}}, 2));
    PresetDialogModel model(target, messages);
    model.open();

    EXPECT_FALSE(model.exportTo((dir / "x").string()));  // nothing selected
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "You have to select a preset first.");

    model.select(1);
    // A name without the extension gets .prs added, which is why the file is read back as
    // bank.prs.
    ASSERT_TRUE(model.exportTo((dir / "bank").string()));
    PresetFileContents c = readBack((dir / "bank.prs").string());
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.records[0].name, "b");

    model.select(0);
    // Exporting to an existing file adds at its end and does not sort: a comes after b, so its
    // values are in record 1.
    ASSERT_TRUE(model.exportTo((dir / "bank.prs").string()));
    c = readBack((dir / "bank.prs").string());
    EXPECT_EQ(c.count, 2);
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[1].values, (std::vector<int32_t>{1, 2}));

    ASSERT_TRUE(model.exportTo((dir / "upper.PRS").string()));  // the extension in any case
    EXPECT_TRUE(fs::exists(dir / "upper.PRS"));

    messages.messages.clear();
    const std::string foreign = (dir / "foreign.prs").string();
    // The file holds three values per preset and the machine has two, so the export is refused and
    // the file keeps its single record.
    writeBytes(foreign, presetFileBytes({{"z", {1, 2, 3}}}, 3));
    EXPECT_FALSE(model.exportTo(foreign));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Number of Parameters does not Match with file!");
    EXPECT_EQ(readBack(foreign).records.size(), 1u);
}

TEST_F(PresetFixture, ExportRefusesAFullFile) {
    FakeTarget target(library(), 1);
    writeBytes(presetFile(), presetFileBytes({{"a", {1}}}, 1));
    std::vector<Preset> full;
    for (int i = 0; i < MAX_PRESETS; ++i) full.push_back({numbered('p', i), {i}});
    const std::string bank = (dir / "full.prs").string();
    writeBytes(bank, presetFileBytes(full, 1));
    const auto before = fileBytes(bank);
    PresetDialogModel model(target, messages);
    model.open();
    model.select(0);
    // The limit is that of the file exported to; the model's own list holds just one preset.
    EXPECT_FALSE(model.exportTo(bank));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Preset File Full");
    EXPECT_EQ(fileBytes(bank), before);
}

TEST_F(PresetFixture, AnUnwritableFolderShowsTheOpenMessage) {
    // The folder gone is not created, so the save cannot open its file. Opening the model there
    // adds no message, as a missing file counts as no presets.
    FakeTarget target((dir / "gone" / "synth.so").string(), 1);
    PresetDialogModel model(target, messages);
    model.open();
    model.save("x");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "The File couldn't be opened for Writing. Operation Aborted");
    EXPECT_EQ(messages.messages[0].caption, "File Save Error");
}

} // namespace
} // namespace vantor
