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
    // Top-level windows that are shown (mapped, and their parents too).
    int shownTopLevels();
    // Asks every top-level window titled `title` but `except` to close, as a window manager's close
    // button does (WM_DELETE_WINDOW); how many were asked.
    int askToClose(const char* title, uintptr_t except);

private:
    int below(unsigned long window);
    void* display_;
};

} // namespace vantor::test
