/*
 * Checks how plug-in libraries are listed, probed and catalogued, using real files in a temporary
 * directory and a fake prober that judges them by file name alone. A listing walks the
 * directories, the prober turns each path into an entry or a reason, and the catalogue keeps both
 * while entering the libraries found in the path map. A built catalogue must be freed before it
 * can be built again; the path map outlives that.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/song/machine_type.h"
#include "plugins/catalogue/library_listing.h"
#include "plugins/library/library_prober.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "plugins/library/plugin_path_map.h"
#include "scan_fixture.h"
#include <utility>

namespace vantor {
namespace {

// Finds every library whose file name starts with "gen" or "fx"; the rest are not plug-ins.
class FakeProber final : public LibraryProber {
public:
    // Gives one result for each path, in the order of the paths. The paths pile up in `scanned`
    // over successive calls, so a test can tell from its size whether a later build probed
    // anything again.
    std::vector<ProbeResult> probe(const std::vector<std::string>& paths) override {
        std::vector<ProbeResult> out;
        for (const std::string& path : paths) {
            scanned.push_back(path);
            // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
            // counts as the file name.
            const std::string file = path.substr(path.find_last_of('/') + 1);
            ProbeResult r;
            if (file.rfind("gen", 0) == 0 || file.rfind("fx", 0) == 0) {
                r.status = ProbeResult::Status::Found;
                r.entry.mode = file[0] == 'g' ? 0 : 1;
                r.entry.name = file;
                r.entry.typeName = "Type " + file;
            } else {
                r.reason = "not a plug-in";
            }
            out.push_back(r);
        }
        return out;
    }
    std::vector<std::string> scanned;
};

// A catalogue over the fake prober, with a temporary directory to scan.
struct Catalogue : test::TempDirFixture {
    // Only native plug-ins get a prober here; a test that wants VST folders scanned must set one
    // itself. `paths` stands before `catalogue` because members are initialised in the order of
    // declaration and the catalogue is built from it.
    Catalogue() { catalogue.setProber(MACHINE_PLUGIN, &prober); }
    PluginPathMap paths;
    PluginCatalogue catalogue{paths};
    FakeProber prober;
};

TEST_F(Catalogue, ListingEntersEverySubdirectoryButHiddenOnesAndOtherFormatsBundles) {
    file("b.so");
    file("a.so");
    file("notes.txt");
    // The extension must end the name, so a versioned library is left out just like the text file.
    file("lib.so.1");
    file("sub/inner.so");
    file("sub/deeper/deep.so");
    file("iem.at/AllRADecoder.so");  // how Debian installs some plug-ins
    file("Bundle.vst/b.so");         // a Linux VST 2 bundle
    file(".hidden/also.so");
    file("Reverb.vst3/Contents/x86_64-linux/Reverb.so");
    file("eq.lv2/eq.so");
    // The capitals show that a bundle's suffix is matched whatever its case.
    file("comp.CLAP/comp.so");
    std::filesystem::create_directories(dir / "folder.so");  // a directory is not a library
    std::filesystem::create_symlink(dir, dir / "sub" / "loop");  // leads back: not followed again
    const std::string d = dir.string();
    const LibraryListing listing = listPluginLibraries(d);
    // Subdirectories come before a directory's own files, and names sort by byte, capitals first:
    // Bundle.vst, iem.at, sub, then a.so and b.so.
    EXPECT_EQ(listing.libraries, (std::vector<std::string>{d + "/Bundle.vst/b.so", d + "/iem.at/AllRADecoder.so",
                                                           d + "/sub/deeper/deep.so", d + "/sub/inner.so",
                                                           d + "/a.so", d + "/b.so"}));
    std::vector<std::pair<std::string, std::string>> skipped;
    for (const SkippedDirectory& s : listing.skipped) skipped.emplace_back(s.path, s.reason);
    EXPECT_EQ(skipped, (std::vector<std::pair<std::string, std::string>>{{d + "/.hidden", "hidden directory"},
                                                                         {d + "/Reverb.vst3", "VST 3 bundle"},
                                                                         {d + "/comp.CLAP", "CLAP bundle"},
                                                                         {d + "/eq.lv2", "LV2 bundle"}}));
    // A directory that does not exist, or an empty path, gives an empty list rather than an error.
    EXPECT_TRUE(listPluginLibraries(d + "/missing").libraries.empty());
    EXPECT_TRUE(listPluginLibraries("").libraries.empty());

    // The catalogue's scans keep what was skipped; native and VST folders follow the same rule.
    test::CountingProber vst(prober);
    catalogue.setProber(MACHINE_VST_INSTRUMENT, &vst);
    // The first argument is the native folder, the second the VST one. The VST prober therefore
    // gets the six libraries listed above, and the four skipped directories all come from the
    // second folder, as iem.at holds none.
    catalogue.buildCatalogue((dir / "iem.at").string(), d);
    EXPECT_EQ(vst.scanned.size(), 6u);
    EXPECT_EQ(catalogue.skipped().size(), 4u);
    catalogue.freeCatalogue();
    EXPECT_TRUE(catalogue.skipped().empty());
}

TEST_F(Catalogue, ListingSeveralDirectoriesVisitsEachRealDirectoryAndLibraryOnce) {
    namespace fs = std::filesystem;
    const std::string a = (dir / "a").string(), c = (dir / "c").string();
    file("a/x.so");
    file("a/sub/y.so");
    file("c/z.so");
    file("c/with.dot/d.so");
    fs::create_directory_symlink(dir / "a", dir / "b");  // the same directory again
    fs::create_symlink(dir / "a" / "x.so", dir / "c" / "link.so");
    fs::create_hard_link(dir / "a" / "sub" / "y.so", dir / "c" / "hard.so");
    fs::create_directory_symlink(dir / "c", dir / "c" / "loop");
    fs::create_directory_symlink(dir / "a", dir / "c" / "up");
    // Only `a` and `c` add libraries: `b` is `a` again, a/sub was visited within `a`, and the
    // missing and empty paths give nothing. Within `c`, link.so and hard.so are the files x.so and
    // y.so already listed, and `loop` and `up` lead to directories already visited.
    const std::vector<std::string> dirs = {a, (dir / "b").string(), a + "/sub", (dir / "gone").string(), "", c};

    EXPECT_EQ(listPluginLibraries(dirs).libraries,
              (std::vector<std::string>{a + "/sub/y.so", a + "/x.so", c + "/with.dot/d.so", c + "/z.so"}));
    // Reached first through the link, the directory is listed at the link's path.
    EXPECT_EQ(listPluginLibraries({c, a}).libraries,
              (std::vector<std::string>{c + "/up/sub/y.so", c + "/up/x.so", c + "/with.dot/d.so", c + "/z.so"}));
}

TEST_F(Catalogue, BuildsEntriesMissingReasonsAndPaths) {
    file("gen_one.so");
    file("fx_two.so");
    file("sub/gen_three.so");
    file("helper.so");
    // -1 means not built yet, which keeps it apart from a built catalogue that found nothing.
    EXPECT_EQ(catalogue.count(), -1);

    catalogue.buildCatalogue(dir.string(), (dir / "sub").string());  // no VST prober: nothing scans that
    // Four libraries are probed, but helper.so is refused and goes to the missing ones, which
    // leaves three entries. gen_three.so is the first of them because its subdirectory is listed
    // before the files beside it.
    ASSERT_EQ(catalogue.count(), 3);
    EXPECT_EQ(prober.scanned.size(), 4u);
    EXPECT_EQ(catalogue.entries()[0].name, "gen_three.so");
    EXPECT_EQ(catalogue.entries()[0].type, MACHINE_PLUGIN);
    EXPECT_EQ(catalogue.entries()[0].path, (dir / "sub" / "gen_three.so").string());
    ASSERT_EQ(catalogue.missing().size(), 1u);
    EXPECT_EQ(catalogue.missing()[0].path, (dir / "helper.so").string());
    EXPECT_EQ(catalogue.missing()[0].reason, "not a plug-in");
    // The path map ignores case in file names and answers an empty string for a library the prober
    // refused.
    EXPECT_EQ(paths.find("GEN_ONE.SO", PluginKind::Native), (dir / "gen_one.so").string());
    EXPECT_EQ(paths.find("helper.so", PluginKind::Native), "");

    catalogue.buildCatalogue(dir.string(), "");  // built already: nothing happens
    EXPECT_EQ(prober.scanned.size(), 4u);
}

TEST_F(Catalogue, ARebuildForgetsRemovedLibrariesButThePathMapKeepsThem) {
    const std::string gone = file("gen_gone.so");
    file("fx_stays.so");
    catalogue.buildCatalogue(dir.string(), "");
    ASSERT_EQ(catalogue.count(), 2);

    std::filesystem::remove(gone);
    // Without this the next build would do nothing, as the catalogue counts as built, and the
    // removed library would stay listed.
    catalogue.freeCatalogue();
    EXPECT_EQ(catalogue.count(), -1);
    EXPECT_TRUE(catalogue.entries().empty());
    catalogue.buildCatalogue(dir.string(), "");
    ASSERT_EQ(catalogue.count(), 1);
    EXPECT_EQ(catalogue.entries()[0].name, "fx_stays.so");
    EXPECT_EQ(paths.find("gen_gone.so", PluginKind::Native), gone);  // a song naming it still finds the old path
}

TEST_F(Catalogue, TheLastOfTwoSameNamedLibrariesWinsThePathMap) {
    file("gen.so");
    const std::string later = file("later/gen.so");
    // This scan meets later/gen.so first and gen.so after it, so the map ends on the upper one.
    // The second scan enters later/gen.so once more and takes the name back.
    catalogue.scanDirectory(dir.string(), MACHINE_PLUGIN);      // subdirectories first
    catalogue.scanDirectory((dir / "later").string(), MACHINE_PLUGIN);
    EXPECT_EQ(paths.find("gen.so", PluginKind::Native), later);
}

TEST_F(Catalogue, HoldsItsBoundOfEntriesAndSaysWhyTheRestAreMissing) {
    static_assert(PluginCatalogue::MAX_ENTRIES >= 4096);  // far beyond what a system installs
    // Numbers of equal width make the byte order the numeric one: gen1000 to gen1015 fill the 16
    // places, and gen1016 to gen1019 end up among the missing.
    for (int i = 0; i < 20; ++i) file("gen" + std::to_string(1000 + i) + ".so");
    PluginCatalogue bounded(paths, 16);
    bounded.setProber(MACHINE_PLUGIN, &prober);
    bounded.buildCatalogue(dir.string(), "");
    EXPECT_EQ(bounded.count(), 16);
    ASSERT_EQ(bounded.missing().size(), 4u);
    EXPECT_EQ(bounded.missing()[0].reason, "not listed: the catalogue holds 16 libraries at most");
    // A library turned away by the bound is not entered in the path map either, though the prober
    // would accept its name.
    EXPECT_EQ(paths.find("gen1019.so", PluginKind::Native), "");
}

} // namespace
} // namespace vantor
