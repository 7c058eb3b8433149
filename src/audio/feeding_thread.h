#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace vantor {

// The feeding thread of a real driver: runs `pass` at once and then again after every `sleepMs`,
// with priority above normal where the system allows it. Between passes it sleeps in `poll` on an
// eventfd, so the thread takes no lock of its own and makes one system call a pass; `stop` clears
// the run flag, writes the eventfd to wake a sleeping thread and returns only after the thread has
// ended, so no pass is in progress once it returns. Each pass is marked as real-time work for the
// real-time sanitizer build. `start` and `stop` run on the user-interface thread under the driver's
// start/stop lock.
class FeedingThread {
public:
    FeedingThread() = default;
    ~FeedingThread() { stop(); }
    FeedingThread(const FeedingThread&) = delete;
    FeedingThread& operator=(const FeedingThread&) = delete;

    void start(std::function<void()> pass, int32_t sleepMs);
    void stop();
    bool active() const { return thread_.joinable(); }

private:
    void run();
    void sleep();

    std::function<void()> pass_;
    int32_t sleepMs_ = 0;
    int wakeFd_ = -1;
    std::atomic<bool> runFlag_{false};
    std::thread thread_;
};

} // namespace vantor
