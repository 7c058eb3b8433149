#include "audio/feeding_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vantor {

namespace {
// Above normal: a low real-time priority where permitted, else a better nice value, else nothing.
void raiseOwnPriority() {
    sched_param param{};
    param.sched_priority = 10;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10);
}
} // namespace

void FeedingThread::start(std::function<void()> pass, int32_t sleepMs) {
    stop();
    pass_ = std::move(pass);
    sleepMs_ = sleepMs < 0 ? 0 : sleepMs;
    runFlag_ = true;
    thread_ = std::thread(&FeedingThread::run, this);
}

void FeedingThread::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard guard(mutex_);
        runFlag_ = false;
    }
    wake_.notify_all();
    thread_.join();  // the thread-ended handshake
    pass_ = nullptr;
}

void FeedingThread::run() {
    raiseOwnPriority();
    std::unique_lock lock(mutex_);
    while (runFlag_) {
        lock.unlock();
        pass_();
        lock.lock();
        if (!runFlag_) break;
        if (sleepMs_ > 0)
            wake_.wait_for(lock, std::chrono::milliseconds(sleepMs_), [this] { return !runFlag_; });
        else
            std::this_thread::yield();
    }
}

} // namespace vantor
