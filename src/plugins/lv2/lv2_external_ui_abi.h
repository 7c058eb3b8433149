#pragma once
#include <lv2/ui/ui.h>

// The external-UI extension's binary interface, under the names its UIs give these C structs: the
// widget a UI's instantiate hands back, and the host feature the UI calls when the user closes it.
extern "C" {
struct LV2_External_UI_Widget {
    void (*run)(LV2_External_UI_Widget*);
    void (*show)(LV2_External_UI_Widget*);
    void (*hide)(LV2_External_UI_Widget*);
};
struct LV2_External_UI_Host {
    void (*ui_closed)(LV2UI_Controller controller);
    const char* plugin_human_id;
};
}
