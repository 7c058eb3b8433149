#pragma once
#include <cstdint>

#include "plugins/vst/vst_abi.h"

namespace vantor {

namespace sdk {
class HostCallbacks;
}
class PluginPathMap;
class VstPlugin;

// What every VST plug-in shares: the output rate and tempo its callback answers and the path map
// through which songs find libraries (both the native plug-in host's). The native host owns one.
class VstHost {
public:
    // The native host's callbacks answer the rate and tempo.
    VstHost(sdk::HostCallbacks& callbacks, PluginPathMap& pathMap) : callbacks_(&callbacks), pathMap_(&pathMap) {}
    VstHost(const VstHost&) = delete;
    VstHost& operator=(const VstHost&) = delete;

    int32_t sampleRate() const;
    int32_t bpm() const;
    PluginPathMap& pathMap();

    // The callback handed to every library's entry. The plug-in is found through the effect's user
    // field, or, while an entry or the first open runs (no effect or no user yet), as the one this
    // thread is loading.
    static intptr_t callback(vst::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                             float opt);

    // The constant answered to request 2.
    static constexpr intptr_t HOST_ID = 0x5A525648;

private:
    sdk::HostCallbacks* callbacks_;
    PluginPathMap* pathMap_;
};

} // namespace vantor
