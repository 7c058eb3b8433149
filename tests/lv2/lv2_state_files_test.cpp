// Files a plug-in keeps in its state: named relative to the song's folder when inside it, so a song
// moved together with its files finds them; absolute otherwise; new files made beside the song.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <lv2/atom/atom.h>

#include "files/song_file.h"
#include "lv2_fixture.h"
#include "plugins/lv2/lv2_song_block.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// Builds the raw state of the filer plug-in by hand, gives it to a plug-in in a song, and checks
// which file names come out after saving, loading or moving that song. putU32 and putText write
// the byte layout that stateNaming fills and storedName searches, so these helpers have to change
// together. Names are read in two ways: storedName shows the text as the state stores it, while
// held saves the plug-in again without song paths and so shows the absolute path. The later tests
// call Lv2StatePaths directly to cover odd names and the folder for new files.
const std::string FILER = "urn:vantor:test:filer";
const std::string FILE_KEY = "urn:vantor:test:file";
const std::string MADE_KEY = "urn:vantor:test:made";

// Text goes out as a 16-bit length, low byte first, then the characters with no ending zero.
// Lengths above 65535 do not fit; the 5000-character name below is a property value, which has a
// 32-bit size.
void putText(std::vector<uint8_t>& out, const std::string& text) {
    out.push_back(uint8_t(text.size()));
    out.push_back(uint8_t(text.size() >> 8));
    out.insert(out.end(), text.begin(), text.end());
}

// Low byte first whatever the machine's own byte order: 1 becomes 01 00 00 00.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A state of one atom:Path property `file` naming `path`.
std::vector<uint8_t> stateNaming(const std::string& path) {
    std::vector<uint8_t> bytes;
    // One property follows: its key, its type, its flags, the size of its value and the value. The
    // size counts the ending zero, which the filer insists on when it restores.
    putU32(bytes, 1);
    putText(bytes, FILE_KEY);
    putText(bytes, LV2_ATOM__Path);
    putU32(bytes, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    putU32(bytes, uint32_t(path.size() + 1));
    bytes.insert(bytes.end(), path.begin(), path.end());
    bytes.push_back(0);
    return bytes;
}

// The name a state stores for `key` (the atom:Path property's text), or "(none)".
std::string storedName(const std::vector<uint8_t>& state, const std::string& key) {
    // The needle holds key and type with their length bytes, so a longer key that merely begins
    // with the same text does not match.
    std::vector<uint8_t> needle;
    putText(needle, key);
    putText(needle, LV2_ATOM__Path);
    const auto at = std::search(state.begin(), state.end(), needle.begin(), needle.end());
    if (at == state.end()) return "(none)";
    // The 8 skips the flags and the value size, four bytes each. The text is then read up to its
    // zero, so a stored empty path gives "" and not "(none)".
    const size_t value = size_t(at - state.begin()) + needle.size() + 8;
    return value < state.size() ? std::string(reinterpret_cast<const char*>(&state[value])) : "(none)";
}

// The path the plug-in holds now for `key`: its state saved with absolute paths only.
std::string held(Lv2Plugin& plugin, const std::string& key = FILE_KEY) {
    std::vector<uint8_t> state;
    EXPECT_TRUE(plugin.saveState(state));
    return storedName(state, key);
}

void writeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::FILE* out = std::fopen(path.c_str(), "w");
    // ASSERT needs a function returning void and leaves just this function on failure; the calling
    // test runs on.
    ASSERT_NE(out, nullptr) << path;
    std::fputs("sample", out);
    std::fclose(out);
}

struct FilerSong : test::Lv2Fixture {
    explicit FilerSong(const fs::path& unsaved) { world.unsavedFilesFolder = unsaved.string(); }
    int32_t addFiler(const char* name, const std::string& path) {
        const int32_t slot = add(MACHINE_LV2_EFFECT, FILER);
        // This function returns a value, so ASSERT cannot be used here; the check below returns
        // early before a bad slot is used.
        EXPECT_GT(slot, 0);
        if (slot <= 0) return slot;
        // The machine's name becomes a folder name for its new files, which is why the tests
        // choose it. A name too long for the field is cut and still ends in a zero.
        std::snprintf(at(slot).name, sizeof at(slot).name, "%s", name);
        const std::vector<uint8_t> state = stateNaming(path);
        EXPECT_TRUE(plugin(slot).restoreState(state.data(), state.size()));
        return slot;
    }
};

TEST(Lv2StateFiles, ASongMovedWithItsFilesFindsThemWhileFilesOutsideKeepTheirAbsolutePaths) {
    test::TempDir dir;
    const fs::path root = dir.path(), before = root / "Song", after = root / "Moved";
    writeFile(before / "kit" / "snare.wav");
    writeFile(root / "outside.wav");
    FilerSong f(root / "unsaved");
    const int32_t drums = f.addFiler("Drums", (before / "kit" / "snare.wav").string());
    const int32_t pad = f.addFiler("Pad", (root / "outside.wav").string());
    ASSERT_TRUE(saveSong(*f.song, (before / "tune.vnt").string()));

    // Beside the song: the file the plug-in made at save, in the song's folder of new files.
    const fs::path made = before / "tune files" / "Drums" / "take" / "made.txt";
    EXPECT_TRUE(fs::is_regular_file(made)) << made;
    // With the song's path given, the block holds the names as the song file would. Without it, as
    // at the end of this test, they stay absolute.
    Lv2BlockTail stored = f.lv2(drums).blockTail((before / "tune.vnt").string());
    EXPECT_EQ(storedName(stored.state, FILE_KEY), "kit/snare.wav");
    EXPECT_EQ(storedName(stored.state, MADE_KEY), "tune files/Drums/take/made.txt");
    EXPECT_EQ(storedName(f.lv2(pad).blockTail((before / "tune.vnt").string()).state, FILE_KEY),
              (root / "outside.wav").string());

    // After the rename nothing is left under the old folder, so a name stored absolutely by
    // mistake would still point to "Song" and fail the checks below.
    fs::rename(before, after);
    FilerSong g(root / "unsaved");
    ASSERT_TRUE(loadSong(*g.song, (after / "tune.vnt").string(), false));
    EXPECT_EQ(held(g.plugin(drums)), (after / "kit" / "snare.wav").string());
    // A filer that is handed a new path at save replaces the one it holds, so this also shows that
    // the save inside held leaves the restored path alone.
    EXPECT_EQ(held(g.plugin(drums), MADE_KEY), (after / "tune files" / "Drums" / "take" / "made.txt").string());
    EXPECT_EQ(held(g.plugin(pad)), (root / "outside.wav").string());

    // Bytes that stay in memory (the undo history's) name every file absolutely.
    EXPECT_EQ(storedName(g.lv2(drums).blockTail().state, FILE_KEY), (after / "kit" / "snare.wav").string());
}

TEST(Lv2StateFiles, ADummyStandingInForAMissingPluginKeepsItsFilesFoundWhenSavedIntoAnotherFolder) {
    test::TempDir dir;
    const fs::path root = dir.path(), home = root / "Song", other = root / "Other";
    writeFile(home / "kit" / "snare.wav");
    fs::create_directories(other);
    const std::string song = (home / "tune.vnt").string();
    {
        FilerSong f(root / "unsaved");
        f.addFiler("Drums", (home / "kit" / "snare.wav").string());
        ASSERT_TRUE(saveSong(*f.song, song));
    }
    test::Lv2Fixture missing(VANTOR_TEST_LV2_CRASH_DIR);  // no filer there
    ASSERT_TRUE(loadSong(*missing.song, song, false));
    ASSERT_TRUE(saveSong(*missing.song, (home / "copy.vnt").string()));
    EXPECT_EQ(test::readFile((home / "copy.vnt").string()), test::readFile(song));  // the same folder: as it was
    // No plug-in is there to name its files again, so the stored names themselves must be adapted.
    // Left as "kit/snare.wav", the name would now lead to Other/kit/snare.wav, which does not
    // exist.
    ASSERT_TRUE(saveSong(*missing.song, (other / "tune.vnt").string()));

    FilerSong g(root / "unsaved");
    ASSERT_TRUE(loadSong(*g.song, (other / "tune.vnt").string(), false));
    ASSERT_EQ(g.at(1).type, MACHINE_LV2_EFFECT);
    EXPECT_EQ(held(g.plugin(1)), (home / "kit" / "snare.wav").string());
}

TEST(Lv2StateFiles, ASongWithoutAFileMakesNewFilesInTheUnsavedSongsFolderNamedAbsolutely) {
    test::TempDir dir;
    const fs::path unsaved = fs::path(dir.path()) / "unsaved";
    FilerSong f(unsaved);
    // The slash in the name must not make a nested folder; it becomes "Lead_Bass" below. The
    // sample path names no existing file, as a name has to survive even when its file is gone.
    const int32_t slot = f.addFiler("Lead/Bass", "/nowhere/a.wav");
    const std::vector<uint8_t> saved = f.save();
    const fs::path made = unsaved / "Lead_Bass" / "take" / "made.txt";
    EXPECT_TRUE(fs::is_regular_file(made)) << made;
    FilerSong g(unsaved);
    ASSERT_TRUE(g.load(saved));
    EXPECT_EQ(held(g.plugin(slot), MADE_KEY), made.string());
    EXPECT_EQ(held(g.plugin(slot)), "/nowhere/a.wav");
}

TEST(Lv2StateFiles, OddNamesInAStateMapWithoutHarm) {
    const std::string song = "/music/Song/tune.vnt";
    const std::string longName(5000, 'x');
    struct Case {
        const char* what;
        std::string held;      // what the plug-in names
        std::string stored;    // what the song stores for it
        std::string restored;  // what the plug-in gets back from that
    };
    // "Song2" shows that comparing the start of the text is not enough: the match must end at a
    // folder boundary. "Song/../b.wav" does start with the folder, but leads out of it once the
    // ".." is resolved, so it is stored as "/music/b.wav". The folder itself keeps its full path,
    // and an empty name stays empty instead of turning into the song's folder.
    for (const Case& c : {
             Case{"inside", "/music/Song/a.wav", "a.wav", "/music/Song/a.wav"},
             Case{"a sibling folder with the same start", "/music/Song2/a.wav", "/music/Song2/a.wav",
                  "/music/Song2/a.wav"},
             Case{"climbing out by ..", "/music/Song/../b.wav", "/music/b.wav", "/music/b.wav"},
             Case{"the folder itself", "/music/Song", "/music/Song", "/music/Song"},
             Case{"empty", "", "", ""},
             Case{"very long", "/music/Song/" + longName, longName, "/music/Song/" + longName},
         }) {
        test::Lv2Fixture f;
        const int32_t slot = f.add(MACHINE_LV2_EFFECT, FILER);
        ASSERT_GT(slot, 0);
        const std::vector<uint8_t> state = stateNaming(c.held);
        ASSERT_TRUE(f.plugin(slot).restoreState(state.data(), state.size())) << c.what;
        const Lv2StatePaths paths(song, "Filer", "/tmp/unsaved");
        std::vector<uint8_t> saved;
        ASSERT_TRUE(f.plugin(slot).saveState(saved, paths)) << c.what;
        EXPECT_EQ(storedName(saved, FILE_KEY), c.stored) << c.what;
        // Restoring with the same paths reverses the mapping of the save: "a.wav" becomes
        // "/music/Song/a.wav" again.
        ASSERT_TRUE(f.plugin(slot).restoreState(saved.data(), saved.size(), paths)) << c.what;
        EXPECT_EQ(held(f.plugin(slot)), c.restored) << c.what;
    }
    // A damaged file may store a name that climbs: it is resolved, never left relative.
    test::Lv2Fixture f;
    const int32_t slot = f.add(MACHINE_LV2_EFFECT, FILER);
    const std::vector<uint8_t> climbing = stateNaming("../../../etc/x");
    // From /music/Song the first ".." gives /music, the second the root, and the third stays at
    // the root, which leaves /etc/x.
    ASSERT_TRUE(f.plugin(slot).restoreState(climbing.data(), climbing.size(), Lv2StatePaths(song, "F", "")));
    EXPECT_EQ(held(f.plugin(slot)), "/etc/x");
}

TEST(Lv2StateFiles, NewFilesStayInsideTheirFolderWhateverNameThePluginAsksFor) {
    test::TempDir dir;
    // A machine named ".." would put its folder above the song's folder of new files, so "plug-in"
    // takes its place.
    const Lv2StatePaths paths(dir.file("tune.vnt"), "..", "");
    const fs::path folder = fs::path(dir.path()) / "tune files" / "plug-in";
    EXPECT_EQ(paths.newFilesFolder(), folder.string());
    for (const char* asked : {"../../escape.txt", "/etc/passwd", "a/./b/../c.txt", "", ".."}) {
        const fs::path made = paths.makePath(asked);
        // rfind from position 0 tests for a prefix. The added slash rules out a sibling folder
        // whose name starts alike, and the bare folder itself, which "" and ".." could otherwise
        // give.
        EXPECT_EQ(made.string().rfind(folder.string() + "/", 0), 0u) << asked << " -> " << made;
        // The parent folder must exist when makePath returns, since a plug-in may open the file at
        // once, as the filer does with "take/made.txt".
        EXPECT_TRUE(fs::is_directory(made.parent_path())) << asked;
    }
    // The "." drops out and ".." takes back "b", so a name that stays inside keeps its own
    // subfolder.
    EXPECT_EQ(paths.makePath("a/./b/../c.txt"), (folder / "a" / "c.txt").string());
    EXPECT_EQ(Lv2StatePaths().makePath("x"), "");  // nowhere to put it
}

} // namespace
} // namespace vantor
