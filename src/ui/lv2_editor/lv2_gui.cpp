/*
 * Hosts a plug-in's UI in a native window. open() hands over the window id, fits the pane to the
 * UI and starts the idle timer, which runs only once the UI is up; a refusal by the UI reaches the
 * caller as false, with no timer started.
 */
#include "ui/lv2_editor/lv2_gui.h"

#include <QGuiApplication>
#include <QtMath>
#include <X11/Xlib.h>
#include <algorithm>

#include "ui/vst_editor/x_error_trap.h"

namespace vantor {

CLv2Gui::CLv2Gui(Lv2Plugin& plugin, std::function<void(int32_t, float)> write, QWidget* parent)
    : QWidget(parent), ui_(plugin), write_(std::move(write)) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(320, 200);
}

bool CLv2Gui::open() {
    if (QGuiApplication::platformName() != "xcb" || ui_.embeddableUi().empty()) return false;
    // winId() creates the native window if there is none yet, so the UI has a parent to embed in.
    const uintptr_t parent = winId();
    bool opened = false;
    {
        XErrorTrap trap;
        opened = ui_.open(parent, write_, [this](int32_t w, int32_t h) { fitTo(w, h); });
    }
    if (!opened) return false;
    // A UI that did not ask for a size gets the size of its own window.
    if (Display* display = XOpenDisplay(nullptr)) {
        XWindowAttributes a{};
        XErrorTrap trap;
        if (ui_.window() && XGetWindowAttributes(display, static_cast<Window>(ui_.window()), &a) && a.width > 1)
            fitTo(a.width, a.height);
        XCloseDisplay(display);
    }
    connect(&timer_, &QTimer::timeout, this, [this] {
        XErrorTrap trap;
        // A false from idle() is how the UI's wish to close arrives here.
        if (!ui_.idle()) emit closeRequested();
    });
    timer_.start(IDLE_MS);
    return true;
}

CLv2Gui::~CLv2Gui() {
    // Stopped first, so that no idle call can follow the close.
    timer_.stop();
    XErrorTrap trap;
    ui_.close();
}

// UIs count physical pixels; the window's layout counts device-independent ones.
void CLv2Gui::fitTo(int32_t width, int32_t height) {
    const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1.0);
    // Rounded up so that no pixel row or column is cut off: 401 pixels at ratio 1.5 are 267.3
    // units, giving 268.
    setFixedSize(qCeil(width / ratio), qCeil(height / ratio));
    emit resized();
}

} // namespace vantor
