#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include <lv2/urid/urid.h>

namespace vantor {

// The URID map and unmap features every LV2 plug-in gets: one table for the process, so that
// identifiers stay the same across plug-ins and songs. Mapping takes a lock: plug-ins map in
// instantiate and from their worker, never in run, as the feature's contract says.
class Lv2UridMap {
public:
    Lv2UridMap();
    Lv2UridMap(const Lv2UridMap&) = delete;
    Lv2UridMap& operator=(const Lv2UridMap&) = delete;

    LV2_URID map(const char* uri);
    // Null for an identifier never handed out.
    const char* unmap(LV2_URID id) const;

    LV2_URID_Map* mapFeature() { return &map_; }
    LV2_URID_Unmap* unmapFeature() { return &unmap_; }

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, LV2_URID> ids_;
    std::deque<std::string> uris_;  // uris_[id - 1]; a deque keeps the texts in place as it grows
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
};

// The identifiers the host itself reads and writes, mapped once.
struct Lv2Urids {
    explicit Lv2Urids(Lv2UridMap& map);
    LV2_URID atomChunk, atomSequence, atomObject, atomBlank, atomFloat, atomDouble, atomInt, atomLong, atomBool;
    LV2_URID atomEventTransfer;
    LV2_URID midiEvent;
    LV2_URID timePosition, timeBar, timeBarBeat, timeBeat, timeBeatUnit, timeBeatsPerBar, timeBeatsPerMinute,
        timeFrame, timeSpeed;
    LV2_URID bufMinBlock, bufMaxBlock, bufNominalBlock, bufSequenceSize;
    LV2_URID paramSampleRate;
    LV2_URID logError, logWarning, logNote, logTrace;
};

} // namespace vantor
