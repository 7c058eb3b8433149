/*
 * Queries the X server's window tree over one connection, opened by the constructor and closed by
 * the destructor. XQueryTree gives a single level of children, which below() turns into a
 * whole-tree count by recursion. Without a connection the counts are -1 and askToClose gives 0.
 * Each child list belongs to its caller and goes back through XFree.
 */
#include "x_window_count.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstring>

namespace vantor::test {

namespace {
Display* asDisplay(void* display) { return static_cast<Display*>(display); }
} // namespace

XWindowCount::XWindowCount() : display_(XOpenDisplay(nullptr)) {}

XWindowCount::~XWindowCount() {
    if (display_) XCloseDisplay(asDisplay(display_));
}

int XWindowCount::all() { return display_ ? below(DefaultRootWindow(asDisplay(display_))) : -1; }

int XWindowCount::children(uintptr_t window) {
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    if (!display_ || !XQueryTree(asDisplay(display_), window, &root, &parent, &list, &count)) return -1;
    if (list) XFree(list);
    return static_cast<int>(count);
}

int XWindowCount::shownTopLevels() {
    Display* display = asDisplay(display_);
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    if (!display || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &list, &count)) return -1;
    int shown = 0;
    XWindowAttributes attributes;
    for (unsigned i = 0; i < count; ++i)
        if (XGetWindowAttributes(display, list[i], &attributes) && attributes.map_state == IsViewable) ++shown;
    if (list) XFree(list);
    return shown;
}

int XWindowCount::askToClose(const char* title, uintptr_t except) {
    Display* display = asDisplay(display_);
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    if (!display || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &list, &count)) return 0;
    int asked = 0;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        // `except` is tested first, so its name is not fetched; a fetched name is freed below
        // whether or not it matched.
        const bool titled = list[i] != except && XFetchName(display, list[i], &name) && name && !std::strcmp(name, title);
        if (name) XFree(name);
        if (!titled) continue;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = list[i];
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        XSendEvent(display, list[i], False, NoEventMask, &event);
        ++asked;
    }
    if (list) XFree(list);
    // Xlib buffers requests, so without the flush the messages could wait here until some later
    // call.
    XFlush(display);
    return asked;
}

// Needs an open connection, which all() checks. A root with two children, one of them holding
// three windows, gives 2 + 3 = 5; a window whose query fails still counts for its parent but adds
// nothing below itself.
int XWindowCount::below(unsigned long window) {
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    if (!XQueryTree(asDisplay(display_), window, &root, &parent, &list, &count)) return 0;
    int total = static_cast<int>(count);
    for (unsigned i = 0; i < count; ++i) total += below(list[i]);
    if (list) XFree(list);
    return total;
}

} // namespace vantor::test
