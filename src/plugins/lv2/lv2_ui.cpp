/*
 * Picks one of a plug-in's UIs, instantiates it through suil as an X11 child window and carries
 * control values both ways while it is open. Values from the UI arrive in the static portWrite and
 * pass through controls_ to the caller's callback; values for the UI are collected by controls_
 * each time idle runs. host_ and instance_ live from open to close, and a non-null instance_ is
 * what makes the UI count as open.
 */
#include "plugins/lv2/lv2_ui.h"

#include <lv2/urid/urid.h>

#include "plugins/lv2/lv2_library.h"
#include "plugins/lv2/lv2_plugin.h"
#include "plugins/lv2/lv2_world.h"

namespace vantor {

Lv2Ui::Lv2Ui(Lv2Plugin& plugin) : plugin_(&plugin), controls_(plugin) {}

Lv2Ui::~Lv2Ui() { close(); }

bool Lv2Ui::choose(Choice& out) const {
    const LilvPlugin* p = plugin_->lilvPlugin();
    // Without suil only the knob panel and a UI with a window of its own are offered.
    if (!p || !suilLibrary()) return false;
    LilvWorld* world = plugin_->world().lilv();
    LilvNode* x11 = lilvApi().new_uri(world, LV2_UI__X11UI);
    LilvUIs* uis = lilvApi().plugin_get_uis(p);
    unsigned best = 0;
    VANTOR_LILV_FOREACH(uis, i, uis) {
        const LilvUI* ui = lilvApi().uis_get(uis, i);
        const LilvNode* type = nullptr;
        // Its own X11 UI first, then the best that suil wraps.
        const unsigned quality = lilvApi().ui_is_supported(ui, suilApi().ui_supported, x11, &type);
        if (quality <= best || !type) continue;
        best = quality;
        // Copied into strings here, because the UI nodes belong to `uis` and go with uis_free
        // below.
        out = {lilvApi().node_as_uri(lilvApi().ui_get_uri(ui)), lilvApi().node_as_uri(type),
               lv2FilePath(lilvApi().ui_get_bundle_uri(ui)), lv2FilePath(lilvApi().ui_get_binary_uri(ui))};
    }
    lilvApi().uis_free(uis);
    lilvApi().node_free(x11);
    return best > 0;
}

std::string Lv2Ui::embeddableUi() const {
    Choice c;
    return choose(c) ? c.ui : std::string();
}

void Lv2Ui::portWrite(void* controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
    auto* self = static_cast<Lv2Ui*>(controller);
    self->controls_.fromUi(port, size, protocol, buffer, self->write_);
}

// Returns 0 for success, as LV2 expects. Sides from 1 to 16384 are passed on; 0 or 16385 gives 1
// and never reaches the callback.
int Lv2Ui::resizeRequest(LV2UI_Feature_Handle handle, int width, int height) {
    auto* self = static_cast<Lv2Ui*>(handle);
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return 1;
    if (self->resize_) self->resize_(width, height);
    return 0;
}

bool Lv2Ui::open(uintptr_t parent, PortWrite write, Resize resize) {
    close();
    Choice c;
    if (!plugin_->isLoaded() || !choose(c)) return false;
    // Both callbacks are in place before instance_new, since a UI may write ports or ask for a
    // size while it is being created.
    write_ = std::move(write);
    resize_ = std::move(resize);
    host_ = suilApi().host_new(&Lv2Ui::portWrite, nullptr, nullptr, nullptr);
    resizeFeature_ = {this, &Lv2Ui::resizeRequest};
    Lv2UridMap& map = plugin_->world().uridMap();
    featureStore_ = {
        {LV2_UI__parent, reinterpret_cast<void*>(parent)},
        {LV2_UI__resize, &resizeFeature_},
        {LV2_URID__map, map.mapFeature()},
        {LV2_URID__unmap, map.unmapFeature()},
    };
    // features_ holds pointers into featureStore_, so the store must be complete before this and
    // stay unchanged while the UI lives. LV2 wants the list to end in null.
    features_.clear();
    for (const LV2_Feature& f : featureStore_) features_.push_back(&f);
    features_.push_back(nullptr);
    instance_ = suilApi().instance_new(host_, this, LV2_UI__X11UI, plugin_->uri().c_str(), c.ui.c_str(),
                                       c.type.c_str(), c.bundle.c_str(), c.binary.c_str(), features_.data());
    if (!instance_) {
        close();
        return false;
    }
    // Forgets what any earlier UI was told, so that the idle call below sends the new one every
    // port.
    controls_.reset();
    idle();
    return true;
}

// The instance goes before the host it was created with. Nulling both pointers makes a second call
// do nothing, which open and the destructor rely on.
void Lv2Ui::close() {
    if (instance_) suilApi().instance_free(instance_);
    instance_ = nullptr;
    if (host_) suilApi().host_free(host_);
    host_ = nullptr;
}

uintptr_t Lv2Ui::window() const {
    return instance_ ? reinterpret_cast<uintptr_t>(suilApi().instance_get_widget(instance_)) : 0;
}

bool Lv2Ui::idle() {
    if (!instance_) return false;
    // Protocol 0 marks a plain float, the same form fromUi accepts in the other direction.
    controls_.changed([this](uint32_t port, const float& value) {
        suilApi().instance_port_event(instance_, port, sizeof value, 0, &value);
    });
    const auto* idle =
        static_cast<const LV2UI_Idle_Interface*>(suilApi().instance_extension_data(instance_, LV2_UI__idleInterface));
    // A UI without the idle interface stays open. A non-zero result only turns into false here;
    // closing is left to the caller.
    return !(idle && idle->idle && idle->idle(suilApi().instance_get_handle(instance_)) != 0);
}

} // namespace vantor
