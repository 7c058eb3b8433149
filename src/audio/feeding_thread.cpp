#include "audio/feeding_thread.h"

#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/system/realtime_section.h"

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
    // Without an eventfd (out of descriptors) the thread still sleeps its time; stop then waits for
    // the sleep to end.
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    runFlag_.store(true);
    thread_ = std::thread(&FeedingThread::run, this);
}

void FeedingThread::stop() {
    if (!thread_.joinable()) return;
    runFlag_.store(false);
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        if (write(wakeFd_, &one, sizeof one) < 0) {}  // a counter that cannot overflow from here
    }
    thread_.join();  // the thread-ended handshake
    if (wakeFd_ >= 0) close(wakeFd_);
    wakeFd_ = -1;
    pass_ = nullptr;
}

void FeedingThread::sleep() {
    if (sleepMs_ == 0) {
        std::this_thread::yield();
        return;
    }
    pollfd wake{wakeFd_, POLLIN, 0};  // a negative descriptor is ignored: a plain timed sleep
    poll(&wake, 1, sleepMs_);
}

void FeedingThread::run() {
    raiseOwnPriority();
    prefaultStack();
    while (runFlag_.load()) {
        {
            RealtimeSection section;
            pass_();
        }
        if (!runFlag_.load()) break;
        sleep();
    }
}

} // namespace vantor
