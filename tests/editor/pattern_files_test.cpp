/*
 * Checks how pattern data and commands enter and leave the editor: block clipboards saved to and
 * loaded from files, the pattern properties form, and the menu and accelerator tables. Block tests
 * select with Ctrl+B and Ctrl+E, copy into the clipboard and then save, because saving takes the
 * clipboard and not the selection. Form tests fetch a form, edit its text and hand it back, then
 * read the result from the song and the recording listener. Errors are observed as messages
 * collected by the song fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "editor/pattern/block_file.h"
#include "editor/pattern/pattern_commands.h"
#include "editor/virtual_keys.h"
#include "pattern_editor_fixture.h"
#include "support/writer_cases.h"

namespace vantor {
namespace {

using test::note;
using test::PatternEditorFixture;

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// (TempDir::file's concatenation trips a false warning of g++ 12 at -O3 here.)
std::string pathIn(const test::TempDir& dir, const char* name) {
    std::string path = dir.path();
    path.push_back('/');
    path.append(name);
    return path;
}

// Builds the eight bytes in front of the cells: width in tracks, then height in lines, each
// little-endian. The casts to unsigned let negative sizes be written too: a height of -1 becomes
// four 255 bytes.
std::vector<uint8_t> blockHeader(int32_t width, int32_t height) {
    std::vector<uint8_t> b(8);
    for (int i = 0; i < 4; ++i) {
        b[i] = uint8_t(uint32_t(width) >> (8 * i));
        b[4 + i] = uint8_t(uint32_t(height) >> (8 * i));
    }
    return b;
}

TEST(BlockFile, RoundTripTrackByTrack) {
    test::TempDir dir;
    PatternEditorFixture f;
    f.at(3, 4) = note(10, 1, 2, 3, 4);
    f.at(4, 4) = note(11, 5, 6, 7, 8);
    f.at(3, 5) = note(12, 9, 10, 11, 12);
    f.place(3, 4);
    f.ctrlKey('B');
    f.place(4, 5);
    f.ctrlKey('E');
    f.editor.runCommand(ID_BLOCK_COPY);
    ASSERT_TRUE(f.editor.clipboards().saveBlock(pathIn(dir, "riff")));

    const std::vector<uint8_t> bytes = test::readFile(pathIn(dir, "riff.vnb"));
    std::vector<uint8_t> expected = blockHeader(2, 2);
    for (uint8_t b : {10, 1, 2, 3, 4, 11, 5, 6, 7, 8, 12, 9, 10, 11, 12, 255, 255, 255, 0, 0}) expected.push_back(b);
    EXPECT_EQ(bytes, expected) << "all lines of the first track, then the next";

    // A second editor starts without a clipboard, so what it pastes can only have come from the
    // file.
    PatternEditorFixture g;
    ASSERT_TRUE(g.editor.clipboards().loadBlock(pathIn(dir, "riff.vnb")));
    EXPECT_EQ(g.editor.clipboards().blockWidth(), 2);
    EXPECT_EQ(g.editor.clipboards().blockHeight(), 2);
    g.place(10, 0);
    g.editor.runCommand(ID_BLOCK_PASTE);
    EXPECT_EQ(g.at(11, 0), note(11, 5, 6, 7, 8));
    EXPECT_EQ(g.at(10, 1), note(12, 9, 10, 11, 12));
    EXPECT_EQ(g.listener.redraws.front(), RedrawKind::Full);
}

TEST(BlockFile, HandlesEveryKindOfTarget) {
    test::checkWriterCases({"block file", [](const std::string& path) {
                                // The writer receives a view of pattern rows, so the buffer has
                                // the size of a whole pattern although the block covers just a
                                // small corner.
                                std::vector<PatternEntry> cells(size_t(MAX_LINES) * MAX_TRACKS);
                                return writeBlockFile(path, ConstPatternRows{cells.data()}, 2, 3);
                            }});
}

// The comparison ignores case and needs the dot: "riff.VNB" stays as it is, while a file named
// plain "vnb" still gets the extension. A different extension is kept and added to, not replaced.
TEST(BlockFile, ExtensionIsAppendedOnlyWhenMissing) {
    EXPECT_EQ(blockFilePath("/a/riff"), "/a/riff.vnb");
    EXPECT_EQ(blockFilePath("/a/riff.VNB"), "/a/riff.VNB");
    EXPECT_EQ(blockFilePath("/a/riff.vnt"), "/a/riff.vnt.vnb");
    EXPECT_EQ(blockFilePath("vnb"), "vnb.vnb");
}

TEST(BlockFile, NothingIsWrittenWithoutAClipboardOrWhereNothingCanBeCreated) {
    test::TempDir dir;
    PatternEditorFixture f;
    // An empty clipboard is refused quietly, with no file content and no message. A path that
    // cannot be created, tested below, does report an error.
    EXPECT_FALSE(f.editor.clipboards().saveBlock(pathIn(dir, "empty.vnb")));
    EXPECT_TRUE(test::readFile(pathIn(dir, "empty.vnb")).empty());
    EXPECT_TRUE(f.fixture.messages.messages.empty());

    // Ctrl+B alone already selects the single cell under the cursor, which is enough to copy.
    f.ctrlKey('B');
    f.editor.runCommand(ID_BLOCK_COPY);
    EXPECT_FALSE(f.editor.clipboards().saveBlock(pathIn(dir, "missing/dir/x.vnb")));
    ASSERT_EQ(f.fixture.messages.messages.size(), 1u);
    EXPECT_EQ(f.fixture.messages.messages[0].text, "Error creating file");
}

TEST(BlockFile, DamagedFilesLeaveTheClipboardAsItWas) {
    test::TempDir dir;
    std::vector<uint8_t> shortCells = blockHeader(2, 3);
    // Two tracks by three lines need 8 + 5 * 6 = 38 bytes; this leaves 37, so just the last byte
    // of the last cell is absent.
    shortCells.resize(8 + 5 * 6 - 1);
    // The sizes go from zero and negative to one past the limits. For the largest pair, width
    // times height times five bytes exceeds 64 bits, so a length check based on that product could
    // not be relied on.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"half a header", {1, 0, 0, 0, 1}},
        {"no tracks", blockHeader(0, 4)},
        {"negative lines", blockHeader(2, -1)},
        {"more tracks than a pattern has", blockHeader(33, 1)},
        {"more lines than a pattern has", blockHeader(1, 129)},
        {"a size that would overflow", blockHeader(0x7FFFFFFF, 0x7FFFFFFF)},
        {"cells cut short", shortCells},
    };
    // Each case gets a new editor holding a recognisable 1 x 1 block, so a partial load would show
    // in the size or in note 77. It also makes the expected message count exactly one per case.
    for (const auto& c : cases) {
        PatternEditorFixture f;
        f.at(0, 0) = note(77);
        f.ctrlKey('B');
        f.editor.runCommand(ID_BLOCK_COPY);
        writeBytes(pathIn(dir, "bad.vnb"), c.bytes);
        EXPECT_FALSE(f.editor.clipboards().loadBlock(pathIn(dir, "bad.vnb"))) << c.name;
        EXPECT_EQ(f.editor.clipboards().blockWidth(), 1) << c.name;
        EXPECT_EQ(f.editor.clipboards().blockHeight(), 1) << c.name;
        EXPECT_EQ(f.editor.clipboards().blockCell(0, 0).note, 77) << c.name;
        ASSERT_EQ(f.fixture.messages.messages.size(), 1u) << c.name;
    }
    PatternEditorFixture f;
    EXPECT_FALSE(f.editor.clipboards().loadBlock(pathIn(dir, "absent.vnb")));
    EXPECT_FALSE(f.editor.clipboards().hasBlock());
    EXPECT_EQ(f.fixture.messages.messages.at(0).text, "Error reading file");
}

TEST(PatternProperties, OpensWithTheLastValuesAndAppliesLimitedOnes) {
    PatternEditorFixture f;
    // The length is set before the form is first requested, since that first request reads it from
    // the pattern.
    f.song.patternLines[0] = 48;
    PatternPropertiesForm form = f.editor.operations().patternProperties();
    EXPECT_EQ(form.lines, "48") << "the first opening takes the pattern's length";
    EXPECT_EQ(form.name, "Untitled");
    EXPECT_FALSE(form.adapt);

    form.name = "Verse with a name far longer than thirty";
    form.lines = "200";
    // Limits apply on acceptance, not while the form is edited: 200 lines become 128, and the name
    // is cut to its first 30 characters.
    f.editor.operations().acceptPatternProperties(form);
    EXPECT_EQ(f.song.patternLines[0], 128);
    EXPECT_STREQ(f.song.patternName[0], "Verse with a name far longer t");
    EXPECT_EQ(f.song.lastPatternLines, 128);
    EXPECT_EQ(f.listener.sequencerRefreshes, 1);
    EXPECT_EQ(f.listener.redraws.back(), RedrawKind::Full);

    f.song.playOrder[0] = 3;  // another pattern opens with the last confirmed values
    form = f.editor.operations().patternProperties();
    EXPECT_EQ(form.lines, "128");
    EXPECT_EQ(form.name, "Verse with a name far longer t");

    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit, so "64abc" gives 64. Text without a number counts as too small and gives 1; a number
    // too long for an integer gives 128.
    const struct { const char* text; int32_t lines; } texts[] = {
        {"0", 1}, {"-5", 1}, {"", 1}, {"abc", 1}, {" 12", 12}, {"+7", 7}, {"64abc", 64},
        {"128", 128}, {"129", 128}, {"99999999999999999999", 128},
    };
    for (const auto& t : texts) EXPECT_EQ(patternLinesFromText(t.text), t.lines) << t.text;
}

TEST(PatternProperties, ResizingWithAdaptSpreadsTheContent) {
    PatternEditorFixture f;
    f.song.patternLines[0] = 4;
    for (int32_t l = 0; l < 4; ++l) f.at(l, 0) = note(uint8_t(l + 1));
    PatternPropertiesForm form = f.editor.operations().patternProperties();
    form.lines = "8";
    form.adapt = true;
    f.editor.operations().acceptPatternProperties(form);
    EXPECT_EQ(f.song.patternLines[0], 8);
    EXPECT_EQ(f.at(2, 0).note, 2);
    EXPECT_EQ(f.at(6, 0).note, 4);
}

TEST(PatternCommands, ContextMenuAndAccelerators) {
    const auto menu = patternContextMenu();
    ASSERT_EQ(menu.size(), 18u);
    EXPECT_STREQ(menu[0].text, "&Undo \tCTRL+Z");
    EXPECT_EQ(menu[1].id, ID_PATTERN_REDO);
    EXPECT_EQ(menu[2].id, 0);
    EXPECT_STREQ(menu[14].text, "Transpose +12 \tCTRL+SHIFT+Q");
    EXPECT_EQ(menu[17].id, ID_PATTERN_PROPERTIES);

    // An accelerator is a key, then Ctrl, then Shift. The lookup returns 0 when it has no command,
    // as for Ctrl+Z and Ctrl+Y, although the Undo menu text shows CTRL+Z.
    const struct { Accelerator accelerator; int32_t id; } keys[] = {
        {{'X', true, false}, ID_BLOCK_CUT},        {{'M', true, false}, ID_BLOCK_MIX_PASTE},
        {{'A', true, false}, ID_BLOCK_TRANSPOSE_DOWN}, {{'A', true, true}, ID_BLOCK_TRANSPOSE_DOWN_12},
        {{'Q', true, true}, ID_BLOCK_TRANSPOSE_UP_12}, {{VK_RETURN, true, false}, ID_PATTERN_PROPERTIES},
        {{'Z', true, false}, 0},                   {{'Y', true, false}, 0},
        {{'X', false, false}, 0},
    };
    for (const auto& k : keys) EXPECT_EQ(patternCommandForAccelerator(k.accelerator), k.id) << k.accelerator.key;

    PatternEditorFixture f;
    // The result says whether the id belongs to the pattern editor. Running the properties command
    // just asks the listener to show the dialog; the form is fetched and accepted separately.
    EXPECT_TRUE(f.editor.runCommand(ID_PATTERN_PROPERTIES));
    EXPECT_EQ(f.listener.propertiesDialogs, 1);
    EXPECT_FALSE(f.editor.runCommand(57600)) << "not a pattern editor command";
}

} // namespace
} // namespace vantor
