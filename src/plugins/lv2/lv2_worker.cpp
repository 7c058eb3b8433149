/*
 * Moves a plug-in's slow work off the audio thread and brings the results back. A request travels
 * from schedule through requests_ to loop, which calls the plug-in's work; respond puts the
 * answers into responses_, and deliverResponses empties that ring on the run side. In each ring a
 * message is its 4-byte size followed by its bytes. Without a thread, schedule calls work directly
 * and only the response ring is used.
 */
#include "plugins/lv2/lv2_worker.h"

#include <cstring>

namespace vantor {

Lv2Worker::Lv2Worker()
    : workScratch_(new uint8_t[MAX_MESSAGE]()), runScratch_(new uint8_t[MAX_MESSAGE]()) {
    schedule_.handle = this;
    schedule_.schedule_work = &Lv2Worker::schedule;
    requests_.allocate(RING_BYTES);
    responses_.allocate(RING_BYTES);
    // Starts at 0, so the thread sleeps until the first post.
    sem_init(&wake_, 0, 0);
}

Lv2Worker::~Lv2Worker() {
    stop();
    sem_destroy(&wake_);
}

void Lv2Worker::start(LV2_Handle instance, const LV2_Worker_Interface* interface, bool threaded) {
    stop();
    instance_ = instance;
    // An interface without a work function counts as none: started() stays false and schedule
    // refuses requests.
    interface_ = interface && interface->work ? interface : nullptr;
    threaded_ = threaded;
    if (interface_ && threaded_) {
        quit_ = false;
        thread_ = std::thread([this] { loop(); });
    }
}

void Lv2Worker::stop() {
    if (thread_.joinable()) {
        // The flag is set before the post, so the thread sees it on waking; the other way round it
        // could go back to sleep and join would hang. The rings are cleared only once the thread
        // has ended.
        quit_ = true;
        sem_post(&wake_);
        thread_.join();
    }
    interface_ = nullptr;
    requests_.clear();
    responses_.clear();
    pending_ = 0;
}

bool Lv2Worker::push(ByteRing& ring, uint32_t size, const void* data) {
    // A 100-byte message needs 104 bytes of room. Checking the whole up front means a full ring
    // never keeps half a message.
    if (size > MAX_MESSAGE || ring.room() < sizeof size + size) return false;
    uint8_t header[sizeof size];
    std::memcpy(header, &size, sizeof size);
    // One producer: the room checked above stays free for both pushes.
    return ring.push(header, sizeof header) && ring.push(static_cast<const uint8_t*>(data), size);
}

int64_t Lv2Worker::pop(ByteRing& ring, uint8_t* into) {
    const ByteRing::Pieces q = ring.queued();
    uint32_t size = 0;
    if (q.total() < sizeof size) return -1;
    uint8_t header[sizeof size];
    const auto copyOut = [&q](uint8_t* to, size_t from, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const size_t at = from + i;
            // A message may wrap round the ring's end: with 3 bytes in the first piece, header
            // bytes 0 to 2 come from there and byte 3 from second[0].
            to[i] = at < q.firstSize ? q.first[at] : q.second[at - q.firstSize];
        }
    };
    copyOut(header, 0, sizeof header);
    std::memcpy(&size, header, sizeof size);
    // The size may be visible before its bytes are; the message then stays queued for a later
    // call.
    if (size > MAX_MESSAGE || q.total() < sizeof size + size) return -1;
    copyOut(into, sizeof size, size);
    ring.release(sizeof size + size);
    return size;
}

LV2_Worker_Status Lv2Worker::schedule(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
    auto* self = static_cast<Lv2Worker*>(handle);
    if (!self->interface_) return LV2_WORKER_ERR_UNKNOWN;
    if (!self->threaded_) {
        self->work(size, data);
        return LV2_WORKER_SUCCESS;
    }
    if (!push(self->requests_, size, data)) return LV2_WORKER_ERR_NO_SPACE;
    self->pending_.fetch_add(1, std::memory_order_acq_rel);
    sem_post(&self->wake_);
    return LV2_WORKER_SUCCESS;
}

LV2_Worker_Status Lv2Worker::respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data) {
    auto* self = static_cast<Lv2Worker*>(handle);
    return push(self->responses_, size, data) ? LV2_WORKER_SUCCESS : LV2_WORKER_ERR_NO_SPACE;
}

void Lv2Worker::work(uint32_t size, const void* data) {
    interface_->work(instance_, &Lv2Worker::respond, this, size, data);
}

void Lv2Worker::loop() {
    while (true) {
        // sem_wait also returns when a signal interrupts it, so it is retried.
        while (sem_wait(&wake_) != 0) {
        }
        if (quit_) return;
        const int64_t size = pop(requests_, workScratch_.get());
        // A post left over from before a restart finds the ring empty and is ignored. A size of 0
        // is a real message.
        if (size < 0) continue;
        work(static_cast<uint32_t>(size), workScratch_.get());
        // Lowered after work returns, so responses it queued are already in the ring when
        // waitWorked sees 0.
        pending_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void Lv2Worker::deliverResponses() {
    if (!interface_ || !interface_->work_response) return;
    for (int64_t size; (size = pop(responses_, runScratch_.get())) >= 0;)
        interface_->work_response(instance_, static_cast<uint32_t>(size), runScratch_.get());
}

void Lv2Worker::endRun() {
    if (interface_ && interface_->end_run) interface_->end_run(instance_);
}

bool Lv2Worker::waitWorked(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pending() != 0) {
        // Tested after pending, so a limit of 0 still gives true when nothing is outstanding.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vantor
