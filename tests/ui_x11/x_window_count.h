#pragma once
#include <cstdint>

namespace vantor::test {

// Windows on the X server in DISPLAY, seen through a connection of the test's own.
class XWindowCount {
public:
    XWindowCount();
    ~XWindowCount();
    XWindowCount(const XWindowCount&) = delete;
    XWindowCount& operator=(const XWindowCount&) = delete;

    // Every window below the root, at any depth (-1 without a connection).
    int all();
    // The direct children of `window`.
    int children(uintptr_t window);

private:
    int below(unsigned long window);
    void* display_;
};

} // namespace vantor::test
