/*
 * Routes X protocol errors to a handler that logs and counts them; Xlib's default handler would
 * end the process.
 */
#include "ui/vst_editor/x_error_trap.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace vantor {

namespace {

std::atomic<uint64_t> caught{0};

int logError(Display* display, XErrorEvent* error) {
    char text[128] = {};
    // The length passed leaves out the last byte, so the zeroed buffer stays terminated even when
    // the error text is cut short.
    XGetErrorText(display, error->error_code, text, sizeof text - 1);
    std::fprintf(stderr, "vantor: X error in a plug-in's editor: %s (request %u.%u, resource 0x%lx)\n", text,
                 static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
                 static_cast<unsigned long>(error->resourceid));
    caught.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

} // namespace

XErrorTrap::XErrorTrap() { XSetErrorHandler(logError); }
XErrorTrap::~XErrorTrap() { XSetErrorHandler(logError); }

uint64_t XErrorTrap::caughtErrors() { return caught.load(std::memory_order_relaxed); }

} // namespace vantor
