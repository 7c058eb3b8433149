// Windowless UIs for the test plug-ins, which count what the host asks of them:
//   urn:vantor:test:gain#ui  an external-UI widget: on its first run it sets "level" (port 4) to 3;
//                            on its third it closes itself and tells the host.
//   urn:vantor:test:tone#ui  a ui:showInterface UI: on its first idle call it sets "cutoff" (port 4)
//                            to 500; on its second it sends a note-on of velocity 127 to "events"
//                            (port 0) as an atom; on its third it asks to be closed.
// vantor_test_ui_counts() gives the test what each did.
#include <cstring>

#include <lv2/core/lv2.h>
#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "plugins/lv2/lv2_external_ui_abi.h"

using Widget = LV2_External_UI_Widget;
using HostFeature = LV2_External_UI_Host;

// What vantor_test_ui_counts points to.
extern "C" {
struct TestUiCounts {
    int instances, shows, hides, runs, cleanups, events;
    float lastEvent[8];
    char title[64];
};
}

namespace {

TestUiCounts counts[2];

struct Ui {
    Widget widget;  // first: the host gets its address
    int kind;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const HostFeature* host;
    LV2_URID eventTransfer, midiEvent;
};

Ui* of(Widget* w) { return reinterpret_cast<Ui*>(w); }

void widgetRun(Widget* w) {
    Ui* ui = of(w);
    const int runs = ++counts[0].runs;
    if (runs == 1) {
        const float level = 3.0f;
        ui->write(ui->controller, 4, sizeof level, 0, &level);
    } else if (runs == 3) {
        ui->host->ui_closed(ui->controller);
    }
}
void widgetShow(Widget*) { ++counts[0].shows; }
void widgetHide(Widget*) { ++counts[0].hides; }

LV2UI_Handle instantiate(const LV2UI_Descriptor* d, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    const int kind = std::strcmp(d->URI, "urn:vantor:test:gain#ui") == 0 ? 0 : 1;
    const HostFeature* host = nullptr;
    const LV2_URID_Map* map = nullptr;
    for (int i = 0; features && features[i]; ++i) {
        if (std::strcmp(features[i]->URI, "http://kxstudio.sf.net/ns/lv2ext/external-ui#Host") == 0)
            host = static_cast<const HostFeature*>(features[i]->data);
        if (std::strcmp(features[i]->URI, LV2_URID__map) == 0) map = static_cast<const LV2_URID_Map*>(features[i]->data);
    }
    if ((kind == 0 && !host) || !map) return nullptr;
    auto* ui = new Ui{{widgetRun, widgetShow, widgetHide}, kind, write, controller, host,
                      map->map(map->handle, LV2_ATOM__eventTransfer), map->map(map->handle, LV2_MIDI__MidiEvent)};
    TestUiCounts& c = counts[kind];
    ++c.instances;
    if (host && host->plugin_human_id) std::strncpy(c.title, host->plugin_human_id, sizeof c.title - 1);
    *widget = kind == 0 ? static_cast<LV2UI_Widget>(&ui->widget) : nullptr;
    return ui;
}

void cleanup(LV2UI_Handle h) {
    auto* ui = static_cast<Ui*>(h);
    ++counts[ui->kind].cleanups;
    delete ui;
}

void portEvent(LV2UI_Handle h, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
    TestUiCounts& c = counts[static_cast<Ui*>(h)->kind];
    ++c.events;
    if (port < 8 && protocol == 0 && size == sizeof(float)) std::memcpy(&c.lastEvent[port], buffer, sizeof(float));
}

int show(LV2UI_Handle) { return ++counts[1].shows, 0; }
int hide(LV2UI_Handle) { return ++counts[1].hides, 0; }
int idle(LV2UI_Handle h) {
    auto* ui = static_cast<Ui*>(h);
    const int runs = ++counts[1].runs;
    if (runs == 1) {
        const float cutoff = 500.0f;
        ui->write(ui->controller, 4, sizeof cutoff, 0, &cutoff);
    } else if (runs == 2) {
        struct {
            LV2_Atom atom;
            uint8_t msg[3];
        } note{{3, ui->midiEvent}, {0x90, 60, 127}};
        ui->write(ui->controller, 0, sizeof note, ui->eventTransfer, &note);
    }
    return runs >= 3 ? 1 : 0;
}

const LV2UI_Show_Interface showInterface{show, hide};
const LV2UI_Idle_Interface idleInterface{idle};

const void* extensionData(const char* uri) {
    if (std::strcmp(uri, LV2_UI__showInterface) == 0) return &showInterface;
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
    return nullptr;
}

const LV2UI_Descriptor descriptors[] = {
    {"urn:vantor:test:gain#ui", instantiate, cleanup, portEvent, nullptr},
    {"urn:vantor:test:tone#ui", instantiate, cleanup, portEvent, extensionData},
};

} // namespace

extern "C" {
LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index < 2 ? &descriptors[index] : nullptr;
}
// 0: the gain's widget, 1: the tone's shown UI.
LV2_SYMBOL_EXPORT void* vantor_test_ui_counts(int which) { return &counts[which == 0 ? 0 : 1]; }
}
