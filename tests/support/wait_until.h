#pragma once
#include <chrono>
#include <thread>

namespace vantor::test {

// Waits until `done()` holds, for what another thread must do before a test can check it. The limit
// only ends a wait that would otherwise never end (a fault): far longer than a loaded machine needs.
template <typename Done>
bool waitUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vantor::test
