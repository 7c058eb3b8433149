/*
 * Gives each distinct URI a small number and turns numbers back into text, for the host directly
 * and for plug-ins through two C feature structs. Both structs carry `this` as their handle, so
 * the object has to stay at one address. One mutex guards both tables, and entries are never
 * removed, so a number keeps its meaning for the life of the map.
 */
#include "plugins/lv2/lv2_urid_map.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/log/log.h>
#include <lv2/midi/midi.h>
#include <lv2/parameters/parameters.h>
#include <lv2/time/time.h>

namespace vantor {

Lv2UridMap::Lv2UridMap() {
    map_.handle = this;
    map_.map = [](LV2_URID_Map_Handle handle, const char* uri) {
        return uri ? static_cast<Lv2UridMap*>(handle)->map(uri) : LV2_URID(0);
    };
    unmap_.handle = this;
    unmap_.unmap = [](LV2_URID_Unmap_Handle handle, LV2_URID id) {
        return static_cast<Lv2UridMap*>(handle)->unmap(id);
    };
}

LV2_URID Lv2UridMap::map(const char* uri) {
    std::lock_guard guard(mutex_);
    // Numbers start at 1 because LV2 keeps 0 for "no URID". In an empty map the first URI gets 1
    // and lands in uris_[0], the second gets 2; a known URI keeps its old number and the new one
    // is discarded.
    const auto [it, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(uris_.size() + 1));
    if (added) uris_.emplace_back(uri);
    return it->second;
}

const char* Lv2UridMap::unmap(LV2_URID id) const {
    std::lock_guard guard(mutex_);
    // The pointer outlives the lock, since stored texts are neither moved nor erased.
    return id >= 1 && id <= uris_.size() ? uris_[id - 1].c_str() : nullptr;
}

Lv2Urids::Lv2Urids(Lv2UridMap& m)
    : atomChunk(m.map(LV2_ATOM__Chunk)), atomSequence(m.map(LV2_ATOM__Sequence)), atomObject(m.map(LV2_ATOM__Object)),
      atomBlank(m.map(LV2_ATOM__Blank)), atomFloat(m.map(LV2_ATOM__Float)), atomDouble(m.map(LV2_ATOM__Double)),
      atomInt(m.map(LV2_ATOM__Int)), atomLong(m.map(LV2_ATOM__Long)), atomBool(m.map(LV2_ATOM__Bool)),
      atomEventTransfer(m.map(LV2_ATOM__eventTransfer)), midiEvent(m.map(LV2_MIDI__MidiEvent)),
      timePosition(m.map(LV2_TIME__Position)), timeBar(m.map(LV2_TIME__bar)), timeBarBeat(m.map(LV2_TIME__barBeat)),
      timeBeat(m.map(LV2_TIME__beat)), timeBeatUnit(m.map(LV2_TIME__beatUnit)),
      timeBeatsPerBar(m.map(LV2_TIME__beatsPerBar)), timeBeatsPerMinute(m.map(LV2_TIME__beatsPerMinute)),
      timeFrame(m.map(LV2_TIME__frame)), timeSpeed(m.map(LV2_TIME__speed)),
      bufMinBlock(m.map(LV2_BUF_SIZE__minBlockLength)), bufMaxBlock(m.map(LV2_BUF_SIZE__maxBlockLength)),
      bufNominalBlock(m.map(LV2_BUF_SIZE__nominalBlockLength)), bufSequenceSize(m.map(LV2_BUF_SIZE__sequenceSize)),
      paramSampleRate(m.map(LV2_PARAMETERS__sampleRate)), logError(m.map(LV2_LOG__Error)),
      logWarning(m.map(LV2_LOG__Warning)), logNote(m.map(LV2_LOG__Note)), logTrace(m.map(LV2_LOG__Trace)) {}

} // namespace vantor
