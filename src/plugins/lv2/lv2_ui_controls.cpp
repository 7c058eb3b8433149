/*
 * Keeps the UI and the plug-in's ports in step by remembering, per port, the value the UI last
 * sent or received. fromUi records and forwards what the UI writes, and changed reports only ports
 * that differ from that record, so a UI's own change is not echoed back.
 */
#include "plugins/lv2/lv2_ui_controls.h"

#include <cmath>

#include <lv2/atom/atom.h>

#include "plugins/lv2/lv2_plugin.h"
#include "plugins/lv2/lv2_world.h"

namespace vantor {

// NaN compares unequal to every value, so each port counts as changed next time.
void Lv2UiControls::reset() {
    const LilvPlugin* p = plugin_->lilvPlugin();
    sent_.assign(p ? lilvApi().plugin_get_num_ports(p) : 0, NAN);
}

void Lv2UiControls::fromUi(uint32_t port, uint32_t size, uint32_t protocol, const void* buffer,
                           const PortWrite& write) {
    if (!buffer) return;
    // An atom for an atom input: into the plug-in's next run.
    if (protocol != 0 && protocol == plugin_->world().urids().atomEventTransfer) {
        if (size < sizeof(LV2_Atom)) return;
        const auto* atom = static_cast<const LV2_Atom*>(buffer);
        // The body follows the header and must fit in what was passed: with size 24 and an 8-byte
        // header, at most 16 bytes. The check above keeps the subtraction from wrapping.
        if (atom->size <= size - sizeof(LV2_Atom)) plugin_->queueUiEvent(port, atom->type, atom + 1, atom->size);
        return;
    }
    // Controls (protocol 0: one float).
    if (protocol != 0 || size != sizeof(float) || !write) return;
    const float value = *static_cast<const float*>(buffer);
    for (int32_t i = 0; i < plugin_->controlCount(); ++i) {
        if (plugin_->control(i).index != port) continue;
        if (port < sent_.size()) sent_[port] = value;  // the UI knows it already
        write(i, value);
        return;
    }
}

void Lv2UiControls::changed(const std::function<void(uint32_t, const float&)>& tell) {
    for (uint32_t port = 0; port < sent_.size(); ++port) {
        const float value = plugin_->portValue(port);
        if (value == sent_[port]) continue;
        // Stored before the call, so that if the UI answers by writing this port, the newer value
        // recorded by fromUi stands.
        sent_[port] = value;
        tell(port, sent_[port]);
    }
}

} // namespace vantor
