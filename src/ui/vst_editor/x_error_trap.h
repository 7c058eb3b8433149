#pragma once
#include <cstdint>

namespace vantor {

// Plug-in editor calls run inside one: it puts the studio's X error handler in place, before the
// call and again after it (a plug-in may leave a handler of its own behind, whose code can go away
// with its library). That handler writes an X error raised on any Xlib connection of the process (a
// plug-in's editor has its own) to standard error and counts it, instead of ending the process; it
// stays in place, so errors that arrive later are caught too. User-interface thread.
class XErrorTrap {
public:
    XErrorTrap();
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // X errors caught since the process started.
    static uint64_t caughtErrors();
};

} // namespace vantor
