// Libraries that are not sound plug-ins, one per BROKEN_* definition.
#include <csignal>
#include <unistd.h>

#include "vantor_plugin.h"

using namespace vantor::sdk;

namespace {

// Variants that never return it, such as the one whose GetInfo gives null, would otherwise draw an
// unused warning.
[[maybe_unused]] const PluginInfo info{0, PLUGIN_EFFECT, 0, nullptr, "Broken", "Broken", "Tests", "", 1};

class Silent final : public PluginMachineBase<Silent> {
public:
    void Work(float*, float*, int32_t, int32_t) override {}
};

} // namespace

#if BROKEN_NOT_A_PLUGIN
extern "C" __attribute__((visibility("default"))) int NotAPlugin() { return 42; }
#endif

#if BROKEN_NO_GET_INFO || BROKEN_NULL_INFO || BROKEN_NO_CREATE_MACHINE || BROKEN_NULL_MACHINE || \
    BROKEN_CRASH_IN_GET_INFO || BROKEN_HANG_IN_GET_INFO
#if !BROKEN_NO_GET_INFO
extern "C" const PluginInfo* GetInfo() {
#if BROKEN_CRASH_IN_GET_INFO
    // SIGSEGV by default ends the whole process, so call this GetInfo only from a process that can
    // be lost.
    std::raise(SIGSEGV);
#endif
#if BROKEN_HANG_IN_GET_INFO
    // pause() returns after a handled signal; the loop sleeps again, so GetInfo never returns yet
    // uses no CPU.
    for (;;) pause();
#endif
#if BROKEN_NULL_INFO
    return nullptr;
#else
    return &info;
#endif
}
#endif
#if !BROKEN_NO_CREATE_MACHINE
extern "C" PluginInterface* CreateMachine() {
#if BROKEN_NULL_MACHINE
    return nullptr;
#else
    return new Silent;
#endif
}
#endif
#endif
