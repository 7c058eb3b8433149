#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace vantor {

// The feeding thread of a real driver: runs `pass` at once and then again after every `sleepMs`,
// with priority above normal where the system allows it. `stop` clears the run flag, wakes a sleeping
// thread and returns only after the thread has ended, so no pass is in progress once it returns.
// `start` and `stop` run on the user-interface thread under the driver's start/stop lock.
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

    std::function<void()> pass_;
    int32_t sleepMs_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool runFlag_ = false;
    std::thread thread_;
};

} // namespace vantor
