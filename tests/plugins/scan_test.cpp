/*
 * Exercises the search for native plug-ins. A helper program loads the libraries in child
 * processes, so one that crashes or hangs takes only its child with it. The results come back as
 * scan reports, pass through a cache keyed by path and file stamp, and end up in the catalogue's
 * entries, its list of missing libraries and the path map. The Scan tests run on libraries copied
 * to a fresh directory; the others check child processes, the report format and the cache on their
 * own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/song/machine_type.h"
#include "plugins/library/child_process.h"
#include "plugins/catalogue/child_scan_prober.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "plugins/library/plugin_path_map.h"
#include "plugins/catalogue/scan_cache.h"
#include "plugins/catalogue/scan_report.h"
#include "plugin_fixture.h"
#include "plugin_libraries.h"
#include "scan_fixture.h"

namespace vantor {
namespace {

using Status = ProbeResult::Status;
using test::CountingProber;
// The hanging library costs this whole time, while a limit too short for a busy computer would
// report good libraries as hung.
constexpr std::chrono::milliseconds HANG_LIMIT{3000};

// Gives null when the path is not listed as missing. The pointer leads into the catalogue's own
// list, so use it before the catalogue is freed or built again.
const MissingLibrary* missingOf(const PluginCatalogue& c, const std::string& path) {
    for (const MissingLibrary& m : c.missing())
        if (m.path == path) return &m;
    return nullptr;
}

using Scan = test::TempDirFixture;

TEST_F(Scan, ChildProcessesReportEntriesAndSurviveCrashesAndHangs) {
    const std::string generator = copy(test::testPlugin("probe_generator.so"), "probe_generator.so");
    const std::string effect = copy(test::testPlugin("probe_effect.so"), "sub/probe_effect.so");
    const std::string crash = copy(test::testPlugin("crash_in_get_info.so"), "crash.so");
    const std::string hang = copy(test::testPlugin("hang_in_get_info.so"), "hang.so");
    const std::string noGetInfo = copy(test::testPlugin("no_get_info.so"), "no_get_info.so");
    const std::string noCreate = copy(test::testPlugin("no_create_machine.so"), "no_create.so");
    const std::string garbage = file("garbage.so", "not a library");

    // Requests run from the catalogue through the cache and the counter to the child processes.
    // With the counter behind the cache, it sees only the libraries the cache could not answer
    // for.
    ChildScanProber child(VANTOR_SCAN_HELPER, "--native", MACHINE_PLUGIN, HANG_LIMIT, 4);
    CountingProber counting(child);
    CachedProber cached(counting, (dir / "cache" / "scan.cache").string());
    PluginPathMap paths;
    PluginCatalogue catalogue(paths);
    catalogue.setProber(MACHINE_PLUGIN, &cached);
    catalogue.buildCatalogue(dir.string(), "");

    ASSERT_EQ(catalogue.count(), 2);
    const CatalogueEntry& e = catalogue.entries()[0];  // the subdirectory comes first
    EXPECT_EQ(e.path, effect);
    EXPECT_EQ(e.mode, 1);
    EXPECT_EQ(e.type, MACHINE_PLUGIN);
    EXPECT_EQ(e.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(e.typeName, "Probe Effect");
    EXPECT_EQ(e.description, "Probe Effect by Tests");
    EXPECT_EQ(e.version, "VantorAPI 1.0");
    EXPECT_EQ(catalogue.entries()[1].mode, 0);
    // Building the catalogue also fills the path map, which is how a song finds a library by its
    // bare file name.
    EXPECT_EQ(paths.find("probe_generator.so", PluginKind::Native), generator);

    // Seven files were laid out and two are plug-ins, so each of the other five must be listed
    // with a reason.
    ASSERT_EQ(catalogue.missing().size(), 5u);
    const struct {
        std::string path;
        const char* says;
    } reasons[] = {{crash, "crashed"}, {hang, "did not finish"}, {noGetInfo, "no GetInfo"},
                   {noCreate, "no CreateMachine"}, {garbage, "not a native plug-in"}};
    for (const auto& r : reasons) {
        const MissingLibrary* m = missingOf(catalogue, r.path);
        ASSERT_NE(m, nullptr) << r.path;
        // Only a part of the reason is compared, which leaves details such as a signal's name free
        // to vary.
        EXPECT_NE(m->reason.find(r.says), std::string::npos) << m->reason;
    }

    // Next time no unchanged library needs a child: the crashed and hung ones are skipped, the
    // found ones and those that are not plug-ins keep what they were.
    counting.scanned.clear();
    catalogue.freeCatalogue();
    // The first prober is still alive here, so the cache file must have been written during the
    // build and not on destruction.
    CachedProber again(counting, (dir / "cache" / "scan.cache").string());
    catalogue.setProber(MACHINE_PLUGIN, &again);
    catalogue.buildCatalogue(dir.string(), "");
    EXPECT_EQ(catalogue.count(), 2);
    EXPECT_TRUE(counting.scanned.empty());
    EXPECT_NE(missingOf(catalogue, crash)->reason.find("skipped: crashed"), std::string::npos);
    EXPECT_NE(missingOf(catalogue, hang)->reason.find("skipped: did not finish"), std::string::npos);
    EXPECT_NE(missingOf(catalogue, noGetInfo)->reason.find("no GetInfo"), std::string::npos);

    // Forgetting what was not a plug-in ("Refresh") loads only those libraries again.
    again.cache().forgetNotPlugins();
    catalogue.freeCatalogue();
    catalogue.buildCatalogue(dir.string(), "");
    // The libraries come in name order: garbage.so, no_create.so, no_get_info.so. The crashed and
    // hung ones stay remembered, so a refresh does not run into them again.
    EXPECT_EQ(counting.scanned, (std::vector<std::string>{garbage, noCreate, noGetInfo}));

    // A library that changed is scanned again.
    copy(test::testPlugin("probe_generator.so"), "crash.so");
    // crash.so now holds a working generator. Its path is the same but its file stamp is not, so
    // the remembered crash no longer applies.
    counting.scanned.clear();
    catalogue.freeCatalogue();
    catalogue.buildCatalogue(dir.string(), "");
    EXPECT_EQ(catalogue.count(), 3);
    EXPECT_EQ(counting.scanned, std::vector<std::string>{crash});
}

// A helper that cannot start says nothing about the library. Were that remembered as a result,
// good plug-ins would stay hidden after the helper is back.
TEST_F(Scan, AMissingHelperScansNothingAndRemembersNothing) {
    copy(test::testPlugin("probe_generator.so"), "probe_generator.so");
    ChildScanProber child((dir / "no-such-helper").string(), "--native", MACHINE_PLUGIN, HANG_LIMIT, 2);
    CachedProber cached(child, (dir / "scan.cache").string());
    const std::vector<ProbeResult> r = cached.probe({(dir / "probe_generator.so").string()});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].status, Status::Unscanned);
    EXPECT_EQ(cached.cache().size(), 0u);
}

TEST_F(Scan, ARemovedLibraryStillResolvesThroughTheOldMapAndThenLoadsAsMissing) {
    const std::string library = copy(test::testPlugin("probe_effect.so"), "gone.so");
    test::PluginFixture f;
    ChildScanProber child(VANTOR_SCAN_HELPER, "--native", MACHINE_PLUGIN, HANG_LIMIT, 2);
    // Uses the host's own path map, so what the scan finds is what the song resolves its libraries
    // through.
    PluginCatalogue catalogue(f.host.pathMap());
    catalogue.setProber(MACHINE_PLUGIN, &child);
    catalogue.buildCatalogue(dir.string(), "");
    ASSERT_EQ(catalogue.count(), 1);
    const int32_t slot = f.addPlugin(catalogue.entries()[0].path, 30, 40);
    ASSERT_GE(slot, 0);
    const std::vector<uint8_t> saved = f.save();

    std::filesystem::remove(library);
    catalogue.freeCatalogue();  // "Refresh"
    catalogue.buildCatalogue(dir.string(), "");
    EXPECT_EQ(catalogue.count(), 0);
    // Freeing the catalogue leaves the path map alone: the old path is still found though the file
    // is gone. The load below therefore fails at opening the library, not at the lookup.
    EXPECT_EQ(f.host.pathMap().find("gone.so", PluginKind::Native), library);
    // Drops earlier messages, so that the count below belongs to the load alone.
    f.messages.messages.clear();
    f.load(saved);
    ASSERT_NE(f.song->machine(slot), nullptr);
    EXPECT_EQ(f.song->machine(slot)->type, MACHINE_DUMMY);
    // The dummy takes over the position the plug-in machine had, here 30.
    EXPECT_EQ(f.song->machine(slot)->x, 30);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text, "Missing native Plug-in \"gone.so\"");
}

TEST(ChildProcesses, OutcomesOfExitsSignalsTimeoutsAndFloods) {
    // $$ is the shell's own process id, so the second child itself dies of the signal. In the
    // third, exec replaces the shell with sleep, so the process to be stopped is the one that
    // waits.
    const std::vector<std::vector<std::string>> commands = {
        {"/bin/sh", "-c", "printf report; exit 3"},
        {"/bin/sh", "-c", "kill -SEGV $$"},
        {"/bin/sh", "-c", "exec sleep 30"},
        {"/bin/sh", "-c", "(sleep 30 &) ; printf early"},  // something it started holds the pipe
        {"/bin/sh", "-c", "yes"},
        {"/no/such/program"},
    };
    // At most 1500 ms and 1000 bytes of output per child. Outcomes stand in the order of the
    // commands, whichever child ends first.
    const auto out = runChildren(commands, 3, std::chrono::milliseconds(1500), 1000);
    using Kind = ChildOutcome::Kind;
    ASSERT_EQ(out.size(), commands.size());
    EXPECT_EQ(out[0].kind, Kind::Exited);
    EXPECT_EQ(out[0].code, 3);
    EXPECT_EQ(std::string(out[0].output.begin(), out[0].output.end()), "report");
    EXPECT_EQ(out[1].kind, Kind::Signalled);
    EXPECT_EQ(out[1].code, SIGSEGV);
    EXPECT_EQ(out[2].kind, Kind::TimedOut);
    // The child would sleep for 30 seconds, twenty times the limit.
    EXPECT_EQ(out[3].kind, Kind::Exited);
    // The shell exits at once, but the sleep it left behind keeps the pipe open for 30 seconds.
    // Waiting for the pipe to close would turn this into a timeout, so the child's own exit has to
    // settle it.
    EXPECT_EQ(std::string(out[3].output.begin(), out[3].output.end()), "early");
    EXPECT_TRUE(out[4].outputCut);
    EXPECT_EQ(out[4].output.size(), 1000u);
    EXPECT_NE(out[4].kind, Kind::TimedOut);  // cut off, it dies of the closed pipe
    EXPECT_EQ(out[5].kind, Kind::NotStarted);
}

TEST(ScanReport, RoundTripsAndRefusesDamagedReports) {
    ProbeResult found;
    found.status = Status::Found;
    found.entry = {0, MACHINE_PLUGIN, "", "Name", "Type", "Type by Me", "VantorAPI 1.0"};
    const std::vector<uint8_t> bytes = encodeScanReport(found);
    ProbeResult back;
    ASSERT_TRUE(decodeScanReport(bytes, back));
    EXPECT_EQ(back.status, Status::Found);
    EXPECT_EQ(back.entry.description, "Type by Me");
    EXPECT_EQ(back.entry.mode, 0);

    // In order: nothing at all, the four-letter mark alone, three copies of the good report to be
    // damaged below, and a bundle.
    std::vector<std::vector<uint8_t>> damaged = {{}, {'V', 'S', 'R', '1'}, bytes, bytes, bytes,
                                                 {'V', 'S', 'R', '1', 2, 0, 0}};
    damaged[2].pop_back();    // cut short
    damaged[3].push_back(0);  // trailing bytes
    // Bytes 0 to 3 are the mark; the mode of a found plug-in is byte 5, where only 0 and 1 are
    // accepted.
    damaged[4][5] = 7;        // a mode that is neither generator nor effect
    // damaged[5]: a bundle of no parts, which the writer never makes (an empty bundle is a plain result)
    for (const auto& d : damaged) EXPECT_FALSE(decodeScanReport(d, back));
}

TEST(ScanCache, RoundTripsAndForgetsEverythingWhenDamaged) {
    ScanCache cache;
    ProbeResult crashed;
    crashed.status = Status::Crashed;
    crashed.reason = "crashed while loading (signal 11, Segmentation fault)";
    ProbeResult found;
    found.status = Status::Found;
    found.entry.name = "Synth";
    // An entry answers only when both numbers of the file's stamp match. Below, {200, 7} is not
    // found though the path is known with {200, 6}.
    cache.remember("/p/crash.so", {100, 5}, crashed);
    cache.remember("/p/synth.so", {200, 6}, found);
    ProbeResult other;
    // The status is left at its default, which is read back as NotPlugin.
    other.reason = "not a native plug-in: no GetInfo";
    cache.remember("/p/other.so", {300, 7}, other);
    ProbeResult unscanned;
    unscanned.status = Status::Unscanned;
    cache.remember("/p/unscanned.so", {400, 8}, unscanned);  // nothing learnt: not remembered

    ScanCache read;
    read.parse(cache.bytes());
    ProbeResult r;
    ASSERT_TRUE(read.lookUp("/p/crash.so", {100, 5}, r));
    // A remembered crash comes back under a status of its own, so a library skipped now can be
    // told from one that crashed in this scan.
    EXPECT_EQ(r.status, Status::SkippedCrashed);
    EXPECT_NE(r.reason.find("crashed while loading"), std::string::npos);
    ASSERT_TRUE(read.lookUp("/p/synth.so", {200, 6}, r));
    EXPECT_EQ(r.entry.name, "Synth");
    EXPECT_FALSE(read.lookUp("/p/synth.so", {200, 7}, r));  // changed since
    ASSERT_TRUE(read.lookUp("/p/other.so", {300, 7}, r));
    EXPECT_EQ(r.status, Status::NotPlugin);
    EXPECT_EQ(r.reason, other.reason);
    EXPECT_FALSE(read.lookUp("/p/unscanned.so", {400, 8}, r));

    std::vector<uint8_t> bytes = cache.bytes();
    // The cache being read into still holds the three entries parsed above. Ending at size 0 shows
    // that damaged bytes drop those as well and keep none of the entries that came before the cut.
    bytes.resize(bytes.size() - 3);
    read.parse(bytes);
    EXPECT_EQ(read.size(), 0u);
}

} // namespace
} // namespace vantor
