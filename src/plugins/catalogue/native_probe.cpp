#include "plugins/catalogue/native_probe.h"

#include "engine/song/machine_type.h"
#include "plugins/native/native_plugin.h"

namespace vantor {

namespace {
// Answers a plug-in that calls back while it is created or destroyed.
class ScanCallbacks final : public sdk::HostCallbacks {
public:
    int32_t ShowMessage(const char*, const char*, uint32_t) override { return sdk::PLUGIN_BUTTON_OK; }
    int32_t Reserved1(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    int32_t Reserved2(int32_t, int32_t) override { return 0; }
    int32_t Reserved3(int32_t, int32_t) override { return 0; }
    // Agrees with the rate and tempo below: 44100 * 60 / 125 = 21168 samples per beat, a quarter
    // of which is 5292.
    int32_t GetTickLength() override { return 5292; }
    int32_t GetSampleRate() override { return 44100; }
    int32_t GetBpm() override { return 125; }
};
} // namespace

ProbeResult probeNativeLibrary(const std::string& path) {
    // Declared before the plug-in so that it is destroyed after it and can still answer calls made
    // during clean-up.
    ScanCallbacks callbacks;
    NativePlugin plugin;
    ProbeResult r;
    if (!plugin.load(path, callbacks)) {
        r.status = ProbeResult::Status::NotPlugin;
        r.reason = "not a native plug-in: " + plugin.failure();
        return r;
    }
    // A reference, so everything wanted from it is copied into r before unload().
    const PluginDescription& d = plugin.description();
    r.status = ProbeResult::Status::Found;
    r.entry.type = MACHINE_PLUGIN;
    r.entry.path = path;
    r.entry.mode = d.generator ? 0 : 1;
    r.entry.name = d.shortName;
    r.entry.typeName = d.name;
    r.entry.description = d.name + " by " + d.author;
    r.entry.version = VANTOR_PLUGIN_API;
    plugin.unload();  // destroys the machine and unloads the library, as the scan always has
    r.entry = fittedEntry(r.entry);
    return r;
}

} // namespace vantor
