/*
 * Tests the settings store in three layers: typed values in memory, the text format that holds
 * them, and the file that carries the text. All work on the same map of sections, so a round trip
 * can be checked by comparing whole maps. The text tests parse damaged input as well as formatted
 * output; the file tests commit through one store object and read back through another, so that
 * values must really pass through the disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "config/memory_settings.h"
#include "config/settings_file.h"
#include "support/test_song.h"
#include "support/writer_cases.h"

namespace vantor {
namespace {

const std::string KEY(SETTINGS_KEY);

TEST(SettingsStore, TypedValuesReadOnlyAsTheirOwnType) {
    MemorySettings s;
    ASSERT_TRUE(s.writeNumber(KEY, "Number", 0xDEADBEEF));
    const uint8_t bytes[3] = {1, 2, 3};
    ASSERT_TRUE(s.writeBinary(KEY, "Bytes", bytes, 3));
    ASSERT_TRUE(s.writeText(KEY, "Text", "hello"));

    uint32_t n = 0;
    EXPECT_TRUE(s.readNumber(KEY, "number", n));  // names ignore case
    EXPECT_EQ(n, 0xDEADBEEFu);
    uint8_t got[3] = {};
    // Key paths ignore case as well, not only value names.
    EXPECT_TRUE(s.readBinary("software\\zarvo\\vantor\\currentversion", "Bytes", got, 3));
    EXPECT_EQ(got[2], 3);
    std::string text;
    // The last argument is a length limit: 3 cuts "hello" to "hel" and the read still succeeds,
    // whereas a binary read needs the exact size.
    EXPECT_TRUE(s.readText(KEY, "Text", text, 3));
    EXPECT_EQ(text, "hel");

    EXPECT_FALSE(s.readNumber(KEY, "Text", n));
    EXPECT_FALSE(s.readText(KEY, "Number", text, 255));
    EXPECT_FALSE(s.readBinary(KEY, "Bytes", got, 2));  // a binary value of another size
    bool flag = false;
    EXPECT_FALSE(s.readByteFlag(KEY, "Number", flag));

    // A parent of a stored key exists although it holds no values itself, but a path that stops
    // inside a name, such as "Zarv", does not.
    EXPECT_TRUE(s.keyExists("Software\\Zarvo"));
    EXPECT_FALSE(s.keyExists("Software\\Zarv"));
    EXPECT_FALSE(s.keyExists(settingsSubkey("AlsaOutput")));
    ASSERT_TRUE(s.deleteValue(KEY, "Text"));
    EXPECT_FALSE(s.readText(KEY, "Text", text, 255));
}

TEST(SettingsText, RoundTripsEveryTypeAndAwkwardText) {
    MemorySettings s;
    s.writeNumber(KEY, "Zero", 0);
    s.writeNumber(KEY, "Max", 0xFFFFFFFF);
    // A null pointer with size 0 is a valid value and must come back as an empty binary, not
    // vanish.
    s.writeBinary(KEY, "Empty", nullptr, 0);
    const uint8_t bytes[2] = {0x00, 0xFF};
    s.writeBinary(settingsSubkey("AlsaDirect"), "Dither", bytes, 2);
    // Written raw, the quotes would end the text early and the newline would split the line, so
    // formatting has to escape what parsing then undoes.
    s.writeText(KEY, "Odd", "a \"quoted\" \\path\\ with\nnewline\ttab\x01 and = sign ]");
    s.writeText(KEY, "Blank", "");
    SettingsSections back;
    parseSettingsText(formatSettingsText(s.sections()), back);
    EXPECT_EQ(back, s.sections());

    // A raw NUL inside a text cannot be written back: the value counts as damaged.
    const std::string nul("[K]\nA=\"a\0b\"\nB=dword:1\n", 23);
    SettingsSections withNul;
    parseSettingsText(nul, withNul);
    EXPECT_EQ(withNul["K"].count("A"), 0u);
    EXPECT_EQ(withNul["K"].count("B"), 1u);
}

TEST(SettingsText, DamagedLinesAreSkippedAndTheRestKept) {
    // A dword takes up to eight hex digits, so nine fail and so does the G in 12G4, while a plain
    // 2 is fine. Bytes need two digits each, which rules out "01,2". After the broken header,
    // entries belong to no section until the next good one, so Lost must not land in the section
    // before it.
    const char* text =
        "Orphan=dword:00000001\n"         // before any section
        "[Software\\Zarvo\\Vantor\\CurrentVersion]\r\n"
        "  KeyboardMode = dword:2  \r\n"
        "TooLong=dword:123456789\n"
        "NotHex=dword:12G4\n"
        "Bytes=hex:01,2\n"
        "GoodBytes=hex:0a,FF\n"
        "Unclosed=\"abc\n"
        "BadEscape=\"a\\qb\"\n"
        "NoEquals\n"
        "=dword:00000001\n"
        "; comment\n"
        "# comment\n"
        "SongDir=\"/home/me/Songs\"\n"
        "[broken header\n"
        "Lost=dword:00000001\n"
        "[Software\\Zarvo\\Vantor\\CurrentVersion\\AlsaOutput]\n"
        "NumBlocks=dword:00000004\n"
        "BlockSize=dword:0000";  // cut off: still a number
    MemorySettings s;
    parseSettingsText(text, s.sections());
    uint32_t n = 0;
    EXPECT_TRUE(s.readNumber(KEY, "KeyboardMode", n));
    EXPECT_EQ(n, 2u);
    for (const char* name : {"TooLong", "NotHex", "Bytes", "Unclosed", "BadEscape", "NoEquals", "Lost", "Orphan"})
        EXPECT_EQ(s.find(KEY, name), nullptr) << name;
    uint8_t bytes[2] = {};
    EXPECT_TRUE(s.readBinary(KEY, "GoodBytes", bytes, 2));
    EXPECT_EQ(bytes[1], 0xFF);
    std::string dir;
    EXPECT_TRUE(s.readText(KEY, "SongDir", dir, 255));
    EXPECT_EQ(dir, "/home/me/Songs");
    EXPECT_TRUE(s.readNumber(settingsSubkey("AlsaOutput"), "BlockSize", n));
    EXPECT_EQ(n, 0u);
    // Only the two well-formed headers make sections; neither the orphan line nor the broken
    // header adds one.
    EXPECT_EQ(s.sections().size(), 2u);
}

TEST(SettingsFile, CommitWritesAtomicallyAndLoadsBack) {
    test::TempDir dir;
    const std::string path = dir.file("conf/Zarvo/Vantor.conf");
    {
        // The block ends this store before the next one opens the path, so the values below can
        // only come from the file.
        FileSettings s(path);
        EXPECT_TRUE(s.sections().empty());
        s.writeNumber(KEY, "OutputDriver", 2);
        s.writeText(KEY, "SongDir", "/music");
        ASSERT_TRUE(s.commit());  // creates the missing directories
    }
    FileSettings again(path);
    uint32_t n = 0;
    EXPECT_TRUE(again.readNumber(KEY, "OutputDriver", n));
    EXPECT_EQ(n, 2u);
    struct stat st {};
    ASSERT_EQ(stat(dir.file("conf/Zarvo").c_str(), &st), 0);

    // A path that cannot be written leaves the file as it was.
    const std::vector<uint8_t> before = test::readFile(path);
    // Vantor.conf is a regular file, so it cannot act as the folder for "inner" and the commit has
    // to fail.
    FileSettings blocked(dir.file("conf/Zarvo/Vantor.conf/inner"));
    blocked.writeNumber(KEY, "OutputDriver", 1);
    EXPECT_FALSE(blocked.commit());
    EXPECT_EQ(test::readFile(path), before);
    FileSettings unchanged(path);
    EXPECT_TRUE(unchanged.readNumber(KEY, "OutputDriver", n));
    EXPECT_EQ(n, 2u);
}

TEST(SettingsFile, CommitHandlesEveryKindOfTarget) {
    test::checkWriterCases({"settings", [](const std::string& path) {
                                FileSettings s(path);  // reading first: a FIFO there must not block
                                s.writeText(KEY, "SongDir", "/home/me/Songs");
                                return s.commit();
                            }});
}

TEST(SettingsFile, UnreadableOrBinaryFilesGiveAnEmptyStore) {
    test::TempDir dir;
    FileSettings directory(dir.path());  // a directory, not a file
    EXPECT_TRUE(directory.sections().empty());
    FILE* f = std::fopen(dir.file("junk.conf").c_str(), "wb");
    // Neither line is usable: the first does not begin with a bracket, and the second has no name
    // before its equals sign.
    const unsigned char junk[] = {0xFF, 0x00, '[', 0x00, ']', '\n', '=', '"', 0x80, '\n'};
    std::fwrite(junk, 1, sizeof junk, f);
    std::fclose(f);
    FileSettings garbage(dir.file("junk.conf"));
    EXPECT_TRUE(garbage.sections().empty());
}

TEST(SettingsFile, PathFollowsXdgConfigHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, since the setenv calls below may invalidate the pointer. Afterwards the
    // pointer serves only to tell whether the variable was set, which decides between restoring
    // and removing it.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(defaultSettingsPath(), "/tmp/xdg/Zarvo/Vantor.conf");
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(defaultSettingsPath(), std::string(std::getenv("HOME")) + "/.config/Zarvo/Vantor.conf");
    if (oldXdg) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace vantor
