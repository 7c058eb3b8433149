/*
 * Loads one VST 2 library through a throwaway host and turns what it reports into a catalogue
 * entry, or into a reason when loading fails.
 */
#include "plugins/catalogue/vst_probe.h"

#include "engine/song/engine_settings.h"
#include "engine/song/machine_type.h"
#include "engine/system/messages.h"
#include "plugins/native/plugin_host.h"
#include "plugins/vst/vst_plugin.h"

namespace vantor {

namespace {
const char* failureOf(int result) {
    switch (result) {
    case VstPlugin::LIBRARY_NOT_LOADABLE: return "not a VST 2 plug-in: the library does not load";
    case VstPlugin::NO_ENTRY: return "not a VST 2 plug-in: no \"main\" or \"VSTPluginMain\" entry";
    default: return "not a VST 2 plug-in: its entry gave no effect, or one without the VST magic";
    }
}
} // namespace

ProbeResult probeVstLibrary(const std::string& path) {
    EngineSettings settings;
    SilentMessages messages;
    PluginHost plugins(settings, messages);
    // Declared after the host it takes its VST side from, so it is destroyed before that host.
    VstPlugin holder(plugins.vst());
    ProbeResult r;
    const int result = holder.load(path);
    if (result != VstPlugin::LOADED) {
        r.status = ProbeResult::Status::NotPlugin;
        r.reason = failureOf(result);
        return r;
    }
    r.status = ProbeResult::Status::Found;
    // Effects get this type too; only `mode` tells them from instruments.
    r.entry.type = MACHINE_VST_INSTRUMENT;
    r.entry.path = path;
    r.entry.mode = holder.isSynth() ? 0 : 1;
    r.entry.name = holder.productName();
    r.entry.typeName = holder.productName();
    r.entry.description = std::string(holder.isSynth() ? "VST2 instrument" : "VST2 effect") + " by " + holder.vendorName();
    // A version of 3 becomes "3.0".
    r.entry.version = formatMessage("%d.0", holder.version());
    holder.unload();
    // The description may be cut here: "VST2 instrument by " takes 19 of its 63 characters, which
    // leaves 44 for the vendor.
    r.entry = fittedEntry(r.entry);
    return r;
}

} // namespace vantor
