#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <sched.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "engine/system/song_mutex.h"

namespace vantor {
namespace {

// The scheduler's current priority of a thread, boosts included (field 18 of its stat line).
long currentPriority(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 18 && rest >> field; ++i) {}
    return std::stol(field);
}

bool realtimeThreadsAllowed() {
    bool allowed = false;
    std::thread([&] {
        sched_param p{};
        p.sched_priority = 10;
        allowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0;
    }).join();
    return allowed;
}

// A real-time thread waiting for the lock raises its ordinary holder to its own priority, so that
// the holder is not kept off the processor by everything else while the waiter waits.
TEST(SongMutex, AWaitingRealtimeThreadLendsItsPriorityToTheHolder) {
    SongMutex lock;
    ASSERT_TRUE(lock.inheritsPriority());
    if (!realtimeThreadsAllowed()) GTEST_SKIP() << "this system refuses real-time threads";
    std::atomic<pid_t> holderTid{0};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        std::lock_guard guard(lock);
        holderTid = static_cast<pid_t>(syscall(SYS_gettid));
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (holderTid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const long ordinary = currentPriority(holderTid);
    std::thread waiter([&] {
        sched_param p{};
        p.sched_priority = 10;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &p);
        std::lock_guard guard(lock);
    });
    long lent = ordinary;
    for (int i = 0; i < 5000 && lent == ordinary; ++i) {  // up to 5 s for the waiter to block
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lent = currentPriority(holderTid);
    }
    release = true;
    holder.join();
    waiter.join();
    EXPECT_LT(lent, 0) << "the holder kept priority " << ordinary << " (real-time priorities read below zero)";
}

} // namespace
} // namespace vantor
