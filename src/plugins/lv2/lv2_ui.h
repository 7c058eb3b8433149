#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

struct SuilHostImpl;
struct SuilInstanceImpl;

namespace vantor {

class Lv2Plugin;

// A plug-in's own window, embedded into an X11 window of the host through suil: the plug-in's X11
// UI where it has one, else a UI of another toolkit that suil wraps into X11. Changes the UI makes
// to a control go to `write` (the window sends them on as a user's change); `idle` drives the UI
// and tells it of controls that changed elsewhere (tweaks, the knob panel, presets).
//
// User-interface thread; the plug-in outlives the UI.
class Lv2Ui {
public:
    using PortWrite = std::function<void(int32_t control, float value)>;
    using Resize = std::function<void(int32_t width, int32_t height)>;

    explicit Lv2Ui(Lv2Plugin& plugin);
    ~Lv2Ui();
    Lv2Ui(const Lv2Ui&) = delete;
    Lv2Ui& operator=(const Lv2Ui&) = delete;

    // Whether the plug-in has a UI this host can embed (its URI, empty when it has none).
    std::string embeddableUi() const;
    // Instantiates the UI as a child of the X11 window `parent`. False when there is none or it fails.
    bool open(uintptr_t parent, PortWrite write, Resize resize);
    void close();
    bool isOpen() const { return instance_ != nullptr; }
    // The UI's own X11 window, a child of the parent (0 when closed).
    uintptr_t window() const;
    // The UI's idle call, then the controls that changed since the last one. False when the UI
    // asks to be closed.
    bool idle();

private:
    struct Choice {
        std::string ui, type, bundle, binary;
    };
    bool choose(Choice& out) const;
    static void portWrite(void* controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer);
    static int resizeRequest(LV2UI_Feature_Handle handle, int width, int height);

    Lv2Plugin* plugin_;
    SuilHostImpl* host_ = nullptr;
    SuilInstanceImpl* instance_ = nullptr;
    PortWrite write_;
    Resize resize_;
    LV2UI_Resize resizeFeature_{};
    std::vector<LV2_Feature> featureStore_;
    std::vector<const LV2_Feature*> features_;
    std::vector<float> sent_;  // per port: the value the UI was last told
};

} // namespace vantor
