// A VST effect for the parameter window's tests: PARAMETERS parameters (parameter 0 automatable),
// two programs, and with EDITOR set a plain-Xlib editor, a 200 × 100 window in the host's window: a left click at x sets parameter 0 to x / width (announced to the host as
// begin-edit, automate and end-edit would be: request 0); a right click asks the host for a 300 × 150
// editor (request 15); a middle click maps a window that does not exist and waits for the server,
// raising BadWindow on the plug-in's own connection.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "plugins/vst/vst_abi.h"

using namespace vantor::vst;

namespace {

// Keeps all state of a plug-in in one heap object, made by VSTPluginMain and deleted on EFF_CLOSE,
// with the Effect record the host holds inside it. The host's calls arrive in dispatch and the
// parameter and audio functions, which find the object through effect->object. The editor has its
// own X connection, and its clicks are handled only when the host sends EFF_EDITOR_IDLE.
constexpr int PROGRAMS = 2;
const char* const PARAMETER_NAMES[] = {"Level", "Tone", "Mix", "Drive", "Width", "Depth"};
// PARAMETERS may be at most 6, the number of names; the name request checks its index against
// PARAMETERS alone, so a larger value would read past the table.
static_assert(PARAMETERS <= static_cast<int>(sizeof PARAMETER_NAMES / sizeof PARAMETER_NAMES[0]));
const char* const PROGRAM_NAMES[PROGRAMS] = {"Quiet", "Loud"};

struct XEditorPlugin {
    Effect effect{};
    HostCallbackProc host = nullptr;
    float values[PARAMETERS] = {};
    int32_t program = 0;
    // The third number is the bottom and the fourth the right edge. With top and left at 0 they
    // serve directly as height 100 and width 200.
    Rect rect{0, 0, 100, 200};
    // Null while no editor is open; closeEditor and idleEditor then do nothing.
    Display* display = nullptr;
    Window window = 0;
};

XEditorPlugin* self(Effect* effect) { return static_cast<XEditorPlugin*>(effect->object); }

void copyText(void* ptr, const char* text, size_t limit) {
    if (ptr) std::snprintf(static_cast<char*>(ptr), limit, "%s", text);
}

void openEditor(XEditorPlugin& p, Window parent) {
    p.display = XOpenDisplay(nullptr);
    if (!p.display) return;
    p.window = XCreateSimpleWindow(p.display, parent, 0, 0, p.rect.right, p.rect.bottom, 0, 0, 0x3060a0);
    // Events are selected before the window is mapped, so that the first ones are not missed. The
    // flush sends the requests now instead of at the first idle call.
    XSelectInput(p.display, p.window, ButtonPressMask | ExposureMask);
    XMapWindow(p.display, p.window);
    XFlush(p.display);
}

void closeEditor(XEditorPlugin& p) {
    if (!p.display) return;
    XDestroyWindow(p.display, p.window);
    XCloseDisplay(p.display);
    // Clearing the pointer makes a second close harmless: EFF_CLOSE closes the editor too, even
    // after EFF_EDITOR_CLOSE has done so.
    p.display = nullptr;
    p.window = 0;
}

void idleEditor(XEditorPlugin& p) {
    if (!p.display) return;
    // XNextEvent blocks on an empty queue, so it is called only while events are pending.
    while (XPending(p.display) > 0) {
        XEvent event;
        XNextEvent(p.display, &event);
        if (event.type != ButtonPress) continue;
        if (event.xbutton.button == Button1) {
            // With the width at 200, a click at x = 50 gives 0.25; once the editor is 300 wide, x
            // = 150 gives 0.5.
            const float value = std::clamp(static_cast<float>(event.xbutton.x) / p.rect.right, 0.0f, 1.0f);
            p.values[0] = value;
            p.host(&p.effect, HOST_AUTOMATE, 0, 0, nullptr, value);
        } else if (event.xbutton.button == Button3) {
            // Index carries the width, value the height. The rectangle changes only if the host
            // agrees, so later size requests and clicks use the size actually in force.
            if (p.host(&p.effect, HOST_SIZE_WINDOW, 300, 150, nullptr, 0.0f) != 0) {
                p.rect.right = 300;
                p.rect.bottom = 150;
                XResizeWindow(p.display, p.window, 300, 150);
            }
        } else if (event.xbutton.button == Button2) {
            XMapWindow(p.display, 0x7ffffff0);  // no such window
            // XMapWindow only queues the request. Waiting for the server brings the error to the
            // process's Xlib error handler within this idle call; False keeps the queued events.
            XSync(p.display, False);
        }
    }
}

intptr_t dispatch(Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float) {
    XEditorPlugin& p = *self(effect);
    switch (opcode) {
    case EFF_CLOSE:
        closeEditor(p);
        // This frees the Effect record as well, so the host may not use its pointer afterwards.
        delete &p;
        return 0;
    case EFF_SET_PROGRAM:
        if (value >= 0 && value < PROGRAMS) p.program = static_cast<int32_t>(value);
        return 0;
    case EFF_GET_PROGRAM: return p.program;
    case EFF_GET_PARAMETER_LABEL: copyText(ptr, index == 0 ? "dB" : "", PARAMETER_TEXT_CHARS); return 0;
    case EFF_GET_PARAMETER_DISPLAY:
        if (index >= 0 && index < PARAMETERS && ptr)
            std::snprintf(static_cast<char*>(ptr), PARAMETER_TEXT_CHARS, "%.2f", p.values[index]);
        return 0;
    case EFF_GET_PARAMETER_NAME:
        if (index >= 0 && index < PARAMETERS) copyText(ptr, PARAMETER_NAMES[index], PARAMETER_TEXT_CHARS);
        return 0;
    case EFF_EDITOR_GET_RECT:
        // The host gets a pointer to the live rectangle, not a copy; it stays valid until
        // EFF_CLOSE.
        if (ptr) *static_cast<Rect**>(ptr) = &p.rect;
        return 1;
    // Here ptr is not an address to read from but the parent's window number.
    case EFF_EDITOR_OPEN: openEditor(p, static_cast<Window>(reinterpret_cast<uintptr_t>(ptr))); return 1;
    case EFF_EDITOR_CLOSE: closeEditor(p); return 0;
    case EFF_EDITOR_IDLE: idleEditor(p); return 0;
    case EFF_CAN_BE_AUTOMATED: return index == 0 ? 1 : 0;
    case EFF_GET_PROGRAM_NAME_INDEXED:
        if (index >= 0 && index < PROGRAMS) copyText(ptr, PROGRAM_NAMES[index], PROGRAM_NAME_CHARS);
        return index >= 0 && index < PROGRAMS ? 1 : 0;
    case EFF_GET_PRODUCT_STRING: copyText(ptr, PRODUCT, VENDOR_PRODUCT_CHARS); return 1;
    default: return 0;
    }
}

void setParameter(Effect* effect, int32_t index, float value) {
    if (index >= 0 && index < PARAMETERS) self(effect)->values[index] = value;
}

float getParameter(Effect* effect, int32_t index) {
    return index >= 0 && index < PARAMETERS ? self(effect)->values[index] : 0.0f;
}

void processReplacing(Effect*, float** inputs, float** outputs, int32_t frames) {
    for (int c = 0; c < 2; ++c) std::memcpy(outputs[c], inputs[c], sizeof(float) * static_cast<size_t>(frames));
}

} // namespace

extern "C" __attribute__((visibility("default"))) Effect* VSTPluginMain(HostCallbackProc host) {
    auto* p = new XEditorPlugin;
    // The start values repeat every four parameters: 0, 0.25, 0.5, 0.75, then 0 again.
    for (int i = 0; i < PARAMETERS; ++i) p->values[i] = 0.25f * static_cast<float>(i % 4);
    p->host = host;
    Effect& e = p->effect;
    e.magic = EFFECT_MAGIC;
    e.dispatcher = dispatch;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.processReplacing = processReplacing;
    e.programCount = PROGRAMS;
    e.parameterCount = PARAMETERS;
    e.inputCount = 2;
    e.outputCount = 2;
    e.flags = (EDITOR ? FLAG_HAS_EDITOR : 0) | FLAG_CAN_REPLACE;
    // self() relies on this pointer, so it must be set before the host makes its first call.
    e.object = p;
    e.version = 1;
    return &e;
}

