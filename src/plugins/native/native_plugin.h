#pragma once
#include <string>

#include "plugins/library/dynamic_library.h"
#include "plugins/native/plugin_description.h"
#include "plugins/sdk/vantor_plugin.h"

namespace vantor {

// One loaded native plug-in: its library, the checked copy of its description and the object its
// CreateMachine made. Destruction destroys the object (Destroy(1)), then unloads the library.
// User-interface thread, except that the object's audio operations are called from the audio thread.
class NativePlugin {
public:
    NativePlugin() = default;
    ~NativePlugin() { unload(); }
    NativePlugin(const NativePlugin&) = delete;
    NativePlugin& operator=(const NativePlugin&) = delete;

    // Loads the library at `path`, reads its description and creates its machine object, handing it
    // `callbacks`. False, with nothing held, when the library does not load, lacks GetInfo or
    // CreateMachine, describes itself unusably, creates nothing, or has parameters but no values.
    bool load(const std::string& path, sdk::HostCallbacks& callbacks);
    void unload();

    bool isLoaded() const { return object_ != nullptr; }
    sdk::PluginInterface* object() const { return object_; }
    const PluginDescription& description() const { return description_; }
    const std::string& path() const { return path_; }
    // Why the last load failed ("" after a success).
    const std::string& failure() const { return failure_; }

private:
    bool fail(std::string why);

    DynamicLibrary library_;
    PluginDescription description_;
    std::string path_;
    std::string failure_;
    sdk::PluginInterface* object_ = nullptr;
};

} // namespace vantor
