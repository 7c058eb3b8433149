// An effect that does nothing: what the host itself costs around a plug-in's Work.
#include "vantor_plugin.h"

using namespace vantor::sdk;

namespace {

const PluginInfo info{0, PLUGIN_EFFECT, 0, nullptr, "Nothing", "Nothing", "Tests", "", 1};

class Nothing final : public PluginMachineBase<Nothing> {
public:
    void Work(float*, float*, int32_t, int32_t) override {}
};

} // namespace

extern "C" const PluginInfo* GetInfo() { return &info; }
extern "C" PluginInterface* CreateMachine() { return new Nothing; }
