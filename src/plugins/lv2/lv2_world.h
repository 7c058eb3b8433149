#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>

#include <lv2/log/log.h>

#include "plugins/lv2/lv2_library.h"
#include "plugins/lv2/lv2_urid_map.h"

namespace vantor {

// The lilv world of the process: the bundles read so far, the URID map shared by every plug-in, and
// what the host supports. Reading every bundle at once can bring the process down (lilv aborts on
// some), so the studio reads only the bundles of the plug-ins it uses, as the catalogue's scan found
// them in its child processes; the scan itself and the tests read the whole search path.
//
// User-interface thread (and the scan's child), never the audio thread.
// The file path of a file: URI node ("" when null or not a file).
std::string lv2FilePath(const LilvNode* uri);

class Lv2World {
public:
    // `searchPath`: directories separated by ':'; empty for LV2_PATH, or else lilv's own default
    // (~/.lv2, /usr/local/lib/lv2, /usr/lib/lv2).
    explicit Lv2World(std::string searchPath = {});
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    // The lilv world, made (and lilv opened) by the first loadAll, loadBundle or find; null before,
    // or when lilv cannot be opened (`lv2UnavailableReason` says why). A plug-in found through the
    // world implies it.
    LilvWorld* lilv() const { return world_; }
    Lv2UridMap& uridMap() { return map_; }
    const Lv2Urids& urids() const { return urids_; }
    const LV2_Log_Log* log() const { return &log_; }
    const std::string& searchPath() const { return searchPath_; }

    // Reads every bundle on the search path (once).
    void loadAll();
    // Whether lilv could be opened (opening it, and making the world, if not done yet).
    bool available() { return open(); }
    // Reads one bundle directory (once); false when it holds nothing lilv can read.
    bool loadBundle(const std::string& directory);
    // Where the catalogue found a plug-in: `find` reads just that bundle. Any thread.
    void addBundle(const std::string& uri, const std::string& bundle);
    // `fill` runs once, before the first `find`, so that the catalogue is built only when a song or
    // a window first asks for a plug-in. Set it before any look-up.
    void fillBeforeFirstLookUp(std::function<void()> fill) { fill_ = std::move(fill); }
    // The plug-in of that URI among the bundles read (reading its bundle first when it is known, or,
    // with `loadAllWhenUnknown`, the whole search path); null when there is none.
    const LilvPlugin* find(const std::string& uri);
    bool loadAllWhenUnknown = true;

    // Why the host cannot run this plug-in (a required feature it lacks, a port it cannot feed),
    // or empty when it can.
    std::string refusal(const LilvPlugin* plugin) const;
    bool isInstrument(const LilvPlugin* plugin) const;
    // The bundle directory of a plug-in, without its trailing '/'.
    static std::string bundleOf(const LilvPlugin* plugin);

    // Where plug-ins of a song without a file make new files (make-path), one folder per machine.
    std::string unsavedFilesFolder;

    // Whether instances get a worker thread of their own (off: work runs inside the request, for
    // offline rendering and tests).
    bool threadedWorker = true;

    // Nodes the host asks lilv about, made once.
    struct Nodes {
        LilvNode *audioPort, *controlPort, *cvPort, *atomPort, *inputPort, *outputPort, *midiEvent,
            *connectionOptional, *toggled, *integer, *enumeration, *logarithmic, *sampleRate, *unit, *unitSymbol,
            *instrument, *timePosition, *workerInterface, *statePreset, *rdfsLabel, *rdfType;
    };
    // Valid while the world is (see lilv()).
    const Nodes& nodes() const { return nodes_; }

private:
    bool open();

    std::string searchPath_;
    LilvWorld* world_ = nullptr;
    bool opened_ = false;
    Lv2UridMap map_;
    Lv2Urids urids_;
    LV2_Log_Log log_;
    Nodes nodes_{};
    bool allLoaded_ = false;
    std::function<void()> fill_;
    std::once_flag filled_;
    std::mutex bundlesMutex_;
    std::map<std::string, std::string> bundles_;
    std::map<std::string, bool> loadedBundles_;
};

} // namespace vantor
