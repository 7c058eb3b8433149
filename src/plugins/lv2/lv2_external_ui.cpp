/*
 * Finds, loads and drives a plug-in UI that owns its window. open picks a UI, loads its library,
 * instantiates it and shows it; idle then passes on control changes and lets the UI work until it
 * reports itself closed. Such a report, from uiClosed or from the idle interface, only sets
 * closedByUi_, and the instance lives on until close tears it down. A failure at any step of open
 * ends with no instance.
 */
#include "plugins/lv2/lv2_external_ui.h"

#include <lv2/urid/urid.h>

#include "plugins/lv2/lv2_plugin.h"
#include "plugins/lv2/lv2_world.h"

namespace vantor {

namespace {
// UIs append their file names to the bundle path.
std::string asDirectory(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}
} // namespace

Lv2ExternalUi::Lv2ExternalUi(Lv2Plugin& plugin) : plugin_(&plugin), controls_(plugin) {}

Lv2ExternalUi::~Lv2ExternalUi() { close(); }

// Takes the first usable UI, but lets the first widget replace a show-interface one: of show A,
// widget B and widget C, the result is B. The strings are copied into the Choice, so it outlives
// the lilv nodes freed at the end.
bool Lv2ExternalUi::choose(Choice& out) const {
    const LilvPlugin* p = plugin_->lilvPlugin();
    if (!p) return false;
    LilvWorld* world = plugin_->world().lilv();
    LilvNode* widget = lilvApi().new_uri(world, WIDGET_URI);
    LilvNode* oldWidget = lilvApi().new_uri(world, OLD_WIDGET_URI);
    LilvNode* extensionData = lilvApi().new_uri(world, LV2_CORE__extensionData);
    LilvNode* showInterface = lilvApi().new_uri(world, LV2_UI__showInterface);
    LilvUIs* uis = lilvApi().plugin_get_uis(p);
    bool found = false;
    VANTOR_LILV_FOREACH(uis, i, uis) {
        const LilvUI* ui = lilvApi().uis_get(uis, i);
        const LilvNode* uri = lilvApi().ui_get_uri(ui);
        const bool isWidget = lilvApi().ui_is_a(ui, widget) || lilvApi().ui_is_a(ui, oldWidget);
        if (!isWidget && !lilvApi().world_ask(world, uri, extensionData, showInterface)) continue;
        Choice c{lilvApi().node_as_uri(uri), lv2FilePath(lilvApi().ui_get_bundle_uri(ui)),
                 lv2FilePath(lilvApi().ui_get_binary_uri(ui)), isWidget};
        if (c.binary.empty()) continue;
        // The external-UI widget first: its window is the UI's whole purpose.
        if (!found || (c.widget && !out.widget)) out = c;
        found = true;
    }
    lilvApi().uis_free(uis);
    for (LilvNode* n : {widget, oldWidget, extensionData, showInterface}) lilvApi().node_free(n);
    return found;
}

std::string Lv2ExternalUi::availableUi() const {
    Choice c;
    return choose(c) ? c.ui : std::string();
}

// The controller is the `this` pointer that open hands to instantiate.
void Lv2ExternalUi::portWrite(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                              const void* buffer) {
    auto* self = static_cast<Lv2ExternalUi*>(const_cast<void*>(controller));
    self->controls_.fromUi(port, size, protocol, buffer, self->write_);
}

// Only marks the closing, because the UI's own code is still running here; close would clean up
// the instance and unload that code beneath the call.
void Lv2ExternalUi::uiClosed(LV2UI_Controller controller) {
    static_cast<Lv2ExternalUi*>(const_cast<void*>(controller))->closedByUi_ = true;
}

bool Lv2ExternalUi::open(const std::string& title, PortWrite write) {
    close();
    Choice c;
    if (!plugin_->isLoaded() || !choose(c) || !library_.open(c.binary)) return false;
    const auto entry = library_.function<LV2UI_DescriptorFunction>("lv2ui_descriptor");
    // The list ends at the first null descriptor; the bound stops a library that never returns
    // one. A library without the entry function skips the loop and fails below.
    for (uint32_t i = 0; entry && i < 4096; ++i) {
        const LV2UI_Descriptor* d = entry(i);
        if (!d) break;
        if (d->URI && c.ui == d->URI) {
            descriptor_ = d;
            break;
        }
    }
    if (!descriptor_ || !descriptor_->instantiate) {
        close();
        return false;
    }
    // The write function, title and flag are set before instantiate, since the UI may call back
    // from within it.
    write_ = std::move(write);
    title_ = title;
    closedByUi_ = false;
    // Points into title_, so the string must stay unchanged while the UI exists.
    hostFeature_ = {&Lv2ExternalUi::uiClosed, title_.c_str()};
    Lv2UridMap& map = plugin_->world().uridMap();
    featureStore_ = {
        {HOST_URI, &hostFeature_},
        {OLD_HOST_URI, &hostFeature_},
        {LV2_URID__map, map.mapFeature()},
        {LV2_URID__unmap, map.unmapFeature()},
        {LV2_UI__idleInterface, nullptr},
    };
    features_.clear();
    // features_ holds pointers into featureStore_, which must not be resized while the UI is in
    // use. The null pushed afterwards ends the list, as LV2 requires.
    for (const LV2_Feature& f : featureStore_) features_.push_back(&f);
    features_.push_back(nullptr);
    LV2UI_Widget widget = nullptr;
    const std::string bundle = asDirectory(c.bundle);
    handle_ = descriptor_->instantiate(descriptor_, plugin_->uri().c_str(), bundle.c_str(), &Lv2ExternalUi::portWrite,
                                       this, &widget, features_.data());
    if (!handle_) {
        close();
        return false;
    }
    if (descriptor_->extension_data) {
        show_ = static_cast<const LV2UI_Show_Interface*>(descriptor_->extension_data(LV2_UI__showInterface));
        idle_ = static_cast<const LV2UI_Idle_Interface*>(descriptor_->extension_data(LV2_UI__idleInterface));
    }
    // Only an external-UI widget has this struct layout; for other UIs the returned pointer is
    // something else and is ignored.
    if (c.widget) widget_ = static_cast<Widget*>(widget);
    // A widget needs both run and show, as idle calls run unchecked; hide is optional.
    const bool canShow = c.widget ? widget_ && widget_->run && widget_->show : show_ && show_->show;
    if (!canShow) {
        close();
        return false;
    }
    // Done before showing, so the UI hears of its controls before its window appears.
    controls_.reset();
    sendChangedControls();
    if (widget_) widget_->show(widget_);
    else if (show_->show(handle_) != 0) {
        close();
        return false;
    }
    return true;
}

// Can be called at any stage of open and more than once. A UI that closed itself is not hidden
// again but is still cleaned up. The library goes last, because the descriptor, widget and
// interfaces point into it.
void Lv2ExternalUi::close() {
    if (handle_) {
        if (!closedByUi_) {
            if (widget_ && widget_->hide) widget_->hide(widget_);
            else if (show_ && show_->hide) show_->hide(handle_);
        }
        if (descriptor_->cleanup) descriptor_->cleanup(handle_);
    }
    handle_ = nullptr;
    descriptor_ = nullptr;
    widget_ = nullptr;
    show_ = nullptr;
    idle_ = nullptr;
    library_.close();
}

void Lv2ExternalUi::sendChangedControls() {
    if (!descriptor_->port_event) return;
    controls_.changed([this](uint32_t port, const float& value) {
        // Protocol 0 means a plain float for a control port.
        descriptor_->port_event(handle_, port, sizeof value, 0, &value);
    });
}

bool Lv2ExternalUi::idle() {
    if (!handle_ || closedByUi_) return false;
    sendChangedControls();
    if (widget_) widget_->run(widget_);
    else if (idle_ && idle_->idle && idle_->idle(handle_) != 0) closedByUi_ = true;
    // Read after the UI has run, so a closing during this very call is reported at once.
    return !closedByUi_;
}

} // namespace vantor
