/*
 * Counts X windows by querying the server's window tree, with all() starting at the root and
 * below() recursing through the children.
 */
#include "x_window_count.h"

#include <X11/Xlib.h>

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

int XWindowCount::below(unsigned long window) {
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    // A window that cannot be queried adds nothing from below it, though its parent has already
    // counted it.
    if (!XQueryTree(asDisplay(display_), window, &root, &parent, &list, &count)) return 0;
    // Two children with one child each give 2 + 1 + 1 = 4.
    int total = static_cast<int>(count);
    for (unsigned i = 0; i < count; ++i) total += below(list[i]);
    if (list) XFree(list);
    return total;
}

} // namespace vantor::test
