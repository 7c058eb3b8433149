/*
 * Takes one native library from a path to a live machine object and back. load acquires the
 * library, the description and the object in that order, and a step that fails goes through fail,
 * which releases what earlier steps took. A second load therefore replaces the first plug-in, and
 * a failed one leaves the object empty with only the reason kept.
 */
#include "plugins/native/native_plugin.h"

#include <utility>

namespace vantor {

namespace {
using GetInfoFunction = const sdk::PluginInfo* (*)();
using CreateMachineFunction = sdk::PluginInterface* (*)();
} // namespace

bool NativePlugin::fail(std::string why) {
    // `why` is a copy, so the text outlives the library that unload closes.
    unload();
    failure_ = std::move(why);
    return false;
}

bool NativePlugin::load(const std::string& path, sdk::HostCallbacks& callbacks) {
    unload();
    failure_.clear();
    if (!library_.open(path)) return fail(library_.lastError());
    const auto getInfo = library_.function<GetInfoFunction>("GetInfo");
    if (!getInfo) return fail("no GetInfo");
    if (!describePlugin(getInfo(), description_)) return fail("GetInfo describes no usable plug-in");
    const auto createMachine = library_.function<CreateMachineFunction>("CreateMachine");
    if (!createMachine) return fail("no CreateMachine");
    object_ = createMachine();
    if (!object_) return fail("CreateMachine made nothing");
    // parameterValue and SaveData index this array without testing it, so a plug-in that declares
    // parameters must supply it.
    if (description_.parameterCount() > 0 && !object_->values) return fail("the machine has no parameter values");
    // Only the address is kept: the callbacks must outlive the object. They are not yet set while
    // CreateMachine runs.
    object_->callbacks = &callbacks;
    path_ = path;
    return true;
}

void NativePlugin::unload() {
    // The code of Destroy lies in the library, so the object goes before the library is closed.
    if (object_) object_->Destroy(1);
    object_ = nullptr;
    library_.close();
    description_ = PluginDescription{};
    path_.clear();
}

} // namespace vantor
