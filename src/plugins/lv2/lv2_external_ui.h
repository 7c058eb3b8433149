#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include "plugins/library/dynamic_library.h"
#include "plugins/lv2/lv2_external_ui_abi.h"
#include "plugins/lv2/lv2_ui_controls.h"

namespace vantor {

class Lv2Plugin;

// A plug-in's own window that lives outside the host's: a UI of the external-UI extension (a widget
// the host runs, shows and hides, and a host feature the UI calls when the user closes it) or one
// with ui:showInterface (shown and hidden, driven by ui:idleInterface). The host loads the UI's
// library itself; `idle` is called from the host window's timer.
//
// User-interface thread; the plug-in outlives the UI.
class Lv2ExternalUi {
public:
    using PortWrite = Lv2UiControls::PortWrite;

    explicit Lv2ExternalUi(Lv2Plugin& plugin);
    ~Lv2ExternalUi();
    Lv2ExternalUi(const Lv2ExternalUi&) = delete;
    Lv2ExternalUi& operator=(const Lv2ExternalUi&) = delete;

    // The URI of the plug-in's UI this host can show in a window of its own (empty when none).
    std::string availableUi() const;
    // Loads and shows the UI, its window titled `title`. False when there is none or it fails.
    bool open(const std::string& title, PortWrite write);
    // Hides the UI (unless it closed itself) and unloads it.
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    // Tells the UI of controls that changed elsewhere, then gives it its idle time. False once the
    // UI has closed itself (the host then calls close()).
    bool idle();

    using Widget = LV2_External_UI_Widget;
    using HostFeature = LV2_External_UI_Host;
    static constexpr const char* WIDGET_URI = "http://kxstudio.sf.net/ns/lv2ext/external-ui#Widget";
    static constexpr const char* HOST_URI = "http://kxstudio.sf.net/ns/lv2ext/external-ui#Host";
    // The extension's older names for the same binary interface.
    static constexpr const char* OLD_WIDGET_URI = "http://lv2plug.in/ns/extensions/ui#external";
    static constexpr const char* OLD_HOST_URI = "http://lv2plug.in/ns/extensions/ui#external";

private:
    struct Choice {
        std::string ui, bundle, binary;
        bool widget = false;  // external-UI widget, else ui:showInterface
    };
    bool choose(Choice& out) const;
    static void portWrite(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                          const void* buffer);
    static void uiClosed(LV2UI_Controller controller);
    // Tells the UI of controls that changed since it last heard.
    void sendChangedControls();

    Lv2Plugin* plugin_;
    Lv2UiControls controls_;
    PortWrite write_;
    DynamicLibrary library_;
    const LV2UI_Descriptor* descriptor_ = nullptr;
    LV2UI_Handle handle_ = nullptr;
    Widget* widget_ = nullptr;
    const LV2UI_Show_Interface* show_ = nullptr;
    const LV2UI_Idle_Interface* idle_ = nullptr;
    bool closedByUi_ = false;
    std::string title_;
    HostFeature hostFeature_{};
    std::vector<LV2_Feature> featureStore_;
    std::vector<const LV2_Feature*> features_;
};

} // namespace vantor
