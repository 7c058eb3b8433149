#include "plugins/lv2/lv2_ui.h"

#include <cmath>

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>
#include <suil/suil.h>

#include "plugins/lv2/lv2_plugin.h"
#include "plugins/lv2/lv2_world.h"

namespace vantor {

namespace {
std::string filePath(const LilvNode* uri) {
    char* path = uri ? lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr) : nullptr;
    std::string out = path ? path : "";
    lilv_free(path);
    return out;
}
} // namespace

Lv2Ui::Lv2Ui(Lv2Plugin& plugin) : plugin_(&plugin) {}

Lv2Ui::~Lv2Ui() { close(); }

bool Lv2Ui::choose(Choice& out) const {
    const LilvPlugin* p = plugin_->lilvPlugin();
    if (!p) return false;
    LilvWorld* world = plugin_->world().lilv();
    LilvNode* x11 = lilv_new_uri(world, LV2_UI__X11UI);
    LilvUIs* uis = lilv_plugin_get_uis(p);
    unsigned best = 0;
    LILV_FOREACH (uis, i, uis) {
        const LilvUI* ui = lilv_uis_get(uis, i);
        const LilvNode* type = nullptr;
        // Its own X11 UI first, then the best that suil wraps.
        const unsigned quality = lilv_ui_is_supported(ui, suil_ui_supported, x11, &type);
        if (quality <= best || !type) continue;
        best = quality;
        out = {lilv_node_as_uri(lilv_ui_get_uri(ui)), lilv_node_as_uri(type), filePath(lilv_ui_get_bundle_uri(ui)),
               filePath(lilv_ui_get_binary_uri(ui))};
    }
    lilv_uis_free(uis);
    lilv_node_free(x11);
    return best > 0;
}

std::string Lv2Ui::embeddableUi() const {
    Choice c;
    return choose(c) ? c.ui : std::string();
}

void Lv2Ui::portWrite(void* controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
    auto* self = static_cast<Lv2Ui*>(controller);
    // Controls only (protocol 0: one float); the events some UIs send are not passed on.
    if (protocol != 0 || size != sizeof(float) || !buffer || !self->write_) return;
    const float value = *static_cast<const float*>(buffer);
    for (int32_t i = 0; i < self->plugin_->controlCount(); ++i) {
        if (self->plugin_->control(i).index != port) continue;
        if (port < self->sent_.size()) self->sent_[port] = value;  // the UI knows it already
        self->write_(i, value);
        return;
    }
}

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
    write_ = std::move(write);
    resize_ = std::move(resize);
    host_ = suil_host_new(&Lv2Ui::portWrite, nullptr, nullptr, nullptr);
    resizeFeature_ = {this, &Lv2Ui::resizeRequest};
    Lv2UridMap& map = plugin_->world().uridMap();
    featureStore_ = {
        {LV2_UI__parent, reinterpret_cast<void*>(parent)},
        {LV2_UI__resize, &resizeFeature_},
        {LV2_URID__map, map.mapFeature()},
        {LV2_URID__unmap, map.unmapFeature()},
    };
    features_.clear();
    for (const LV2_Feature& f : featureStore_) features_.push_back(&f);
    features_.push_back(nullptr);
    instance_ = suil_instance_new(host_, this, LV2_UI__X11UI, plugin_->uri().c_str(), c.ui.c_str(), c.type.c_str(),
                                  c.bundle.c_str(), c.binary.c_str(), features_.data());
    if (!instance_) {
        close();
        return false;
    }
    sent_.assign(lilv_plugin_get_num_ports(plugin_->lilvPlugin()), NAN);
    idle();
    return true;
}

void Lv2Ui::close() {
    if (instance_) suil_instance_free(instance_);
    instance_ = nullptr;
    if (host_) suil_host_free(host_);
    host_ = nullptr;
}

uintptr_t Lv2Ui::window() const {
    return instance_ ? reinterpret_cast<uintptr_t>(suil_instance_get_widget(instance_)) : 0;
}

bool Lv2Ui::idle() {
    if (!instance_) return false;
    for (uint32_t port = 0; port < sent_.size(); ++port) {
        const float value = plugin_->portValue(port);
        if (value == sent_[port]) continue;
        sent_[port] = value;
        suil_instance_port_event(instance_, port, sizeof value, 0, &value);
    }
    const auto* idle =
        static_cast<const LV2UI_Idle_Interface*>(suil_instance_extension_data(instance_, LV2_UI__idleInterface));
    return !(idle && idle->idle && idle->idle(suil_instance_get_handle(instance_)) != 0);
}

} // namespace vantor
