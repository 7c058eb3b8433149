#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace vantor {

class Lv2Plugin;

// The control traffic between an LV2 plug-in's UI and its machine, whatever kind of window the UI
// has: the UI's port writes turned into control changes, and the ports whose values changed since
// the UI was last told. User-interface thread.
class Lv2UiControls {
public:
    using PortWrite = std::function<void(int32_t control, float value)>;

    explicit Lv2UiControls(Lv2Plugin& plugin) : plugin_(&plugin) {}

    // Every port unknown to the UI, so that the next `changed` tells it all.
    void reset();
    // A UI's port write (the arguments of its write function): a control value goes to `write`, an
    // atom (atom:eventTransfer) to an atom input into the plug-in's next run; anything else is dropped.
    void fromUi(uint32_t port, uint32_t size, uint32_t protocol, const void* buffer, const PortWrite& write);
    // Calls `tell(port, value)` for each port whose value the UI has not been told.
    void changed(const std::function<void(uint32_t port, const float& value)>& tell);

private:
    Lv2Plugin* plugin_;
    std::vector<float> sent_;  // per port: the value the UI was last told
};

} // namespace vantor
