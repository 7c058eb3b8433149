#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include <semaphore.h>

#include <lv2/core/lv2.h>
#include <lv2/worker/worker.h>

#include "engine/disk/byte_ring.h"

namespace vantor {

// The worker feature of one instance. The plug-in schedules work from run (audio thread, song's
// lock held): the request goes into a ring without a lock and a semaphore wakes the worker's own
// thread, which calls the plug-in's work. Its responses go into a second ring, and the next run
// cycle hands them to the plug-in before it runs. Nothing on the audio side allocates or waits.
//
// Without a thread (`start` with threaded false: offline rendering, tests), work runs at once
// inside schedule, so its response reaches the next run just the same.
class Lv2Worker {
public:
    static constexpr size_t RING_BYTES = 1 << 16;
    static constexpr size_t MAX_MESSAGE = 4096;  // larger requests and responses are refused

    Lv2Worker();
    ~Lv2Worker();
    Lv2Worker(const Lv2Worker&) = delete;
    Lv2Worker& operator=(const Lv2Worker&) = delete;

    // The feature handed to the plug-in at instantiation; valid before start.
    LV2_Worker_Schedule* scheduleFeature() { return &schedule_; }
    // Once instantiated (user-interface thread, the instance not running).
    void start(LV2_Handle instance, const LV2_Worker_Interface* interface, bool threaded);
    // Ends the thread; requests not yet worked are dropped.
    void stop();
    bool started() const { return interface_ != nullptr; }

    // Run cycle, audio thread: the responses that arrived, handed to the plug-in; then, after run,
    // its end of run.
    void deliverResponses();
    void endRun();

    // Requests scheduled whose responses are not yet delivered or whose work has not ended.
    uint32_t pending() const { return pending_.load(std::memory_order_acquire); }
    // Waits, up to `limit`, for every request's work to end (tests, offline use). True when it did.
    bool waitWorked(std::chrono::milliseconds limit) const;

private:
    static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data);
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data);
    static bool push(ByteRing& ring, uint32_t size, const void* data);
    // The next whole message of a ring into `into`; its size, or -1 when none is queued.
    static int64_t pop(ByteRing& ring, uint8_t* into);
    void work(uint32_t size, const void* data);
    void loop();

    LV2_Worker_Schedule schedule_;
    LV2_Handle instance_ = nullptr;
    const LV2_Worker_Interface* interface_ = nullptr;
    bool threaded_ = false;
    ByteRing requests_;
    ByteRing responses_;
    std::unique_ptr<uint8_t[]> workScratch_;
    std::unique_ptr<uint8_t[]> runScratch_;
    sem_t wake_;
    std::atomic<bool> quit_{false};
    std::atomic<uint32_t> pending_{0};   // scheduled and not yet worked
    std::thread thread_;
};

} // namespace vantor
