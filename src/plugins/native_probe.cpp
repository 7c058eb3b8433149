/*
 * Finds out whether a library is a usable native plug-in by loading it, creating a machine and
 * destroying it again. Each missing piece ends the probe with a reason; success yields a catalogue
 * entry whose texts are copies, since the library is closed before the result is returned.
 */
#include "plugins/native_probe.h"

#include <cstring>

#include "engine/machine_type.h"
#include "plugins/dynamic_library.h"
#include "plugins/sdk/vantor_plugin.h"

namespace vantor {

namespace {
// Plug-in texts may lack their terminator: take no more than a catalogue field can show.
std::string pluginText(const char* text) { return text ? std::string(text, strnlen(text, 256)) : std::string(); }

// Answers a plug-in that calls back while it is created or destroyed.
class ScanCallbacks final : public sdk::HostCallbacks {
public:
    // Answers OK at once and shows nothing, so a scan does not wait on a box.
    int32_t ShowMessage(const char*, const char*, uint32_t) override { return sdk::PLUGIN_BUTTON_OK; }
    int32_t Reserved1(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    int32_t Reserved2(int32_t, int32_t) override { return 0; }
    int32_t Reserved3(int32_t, int32_t) override { return 0; }
    // The three answers agree: at 125 beats a minute a beat lasts 44100 * 60 / 125 = 21168
    // samples, and 5292 is a quarter of that.
    int32_t GetTickLength() override { return 5292; }
    int32_t GetSampleRate() override { return 44100; }
    int32_t GetBpm() override { return 125; }
};

ProbeResult notPlugin(std::string reason) {
    ProbeResult r;
    r.status = ProbeResult::Status::NotPlugin;
    r.reason = std::move(reason);
    return r;
}
} // namespace

ProbeResult probeNativeLibrary(const std::string& path) {
    DynamicLibrary library;
    if (!library.open(path)) return notPlugin("does not load: " + library.lastError());
    using GetInfoFunction = const sdk::PluginInfo* (*)();
    using CreateMachineFunction = sdk::PluginInterface* (*)();
    const auto getInfo = library.function<GetInfoFunction>("GetInfo");
    if (!getInfo) return notPlugin("not a native plug-in: it exports no GetInfo");
    // The record belongs to the library, so it may be read only until the close below.
    const sdk::PluginInfo* info = getInfo();
    if (!info) return notPlugin("not a native plug-in: GetInfo returned nothing");
    const auto createMachine = library.function<CreateMachineFunction>("CreateMachine");
    if (!createMachine) return notPlugin("not a native plug-in: it exports no CreateMachine");
    sdk::PluginInterface* machine = createMachine();
    // Having both exports is not enough: a library that cannot make a machine is not listed.
    if (!machine) return notPlugin("not a native plug-in: CreateMachine returned nothing");
    ScanCallbacks callbacks;
    // `callbacks` lives to the end of the function, so the machine can still call it during
    // Destroy.
    machine->callbacks = &callbacks;

    ProbeResult r;
    r.status = ProbeResult::Status::Found;
    r.entry.type = MACHINE_PLUGIN;
    r.entry.path = path;
    // Mode 0 marks a generator and 1 everything else.
    r.entry.mode = info->kind == sdk::PLUGIN_GENERATOR ? 0 : 1;
    // The short name becomes the entry's name, and the full name becomes its type name and begins
    // the description.
    r.entry.name = pluginText(info->shortName);
    r.entry.typeName = pluginText(info->name);
    r.entry.description = r.entry.typeName + " by " + pluginText(info->author);
    r.entry.version = VANTOR_PLUGIN_API;
    // Destroy runs code in the library, so it must precede close.
    machine->Destroy(1);
    library.close();
    return r;
}

} // namespace vantor
