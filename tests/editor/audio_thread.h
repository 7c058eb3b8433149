/*
 * Runs a player on a thread of its own, so that a test can work on the song while it is being
 * rendered.
 */
#pragma once
#include <atomic>
#include <thread>

#include "engine/song/limits.h"
#include "engine/player/player.h"

namespace vantor::test {

// An audio thread rendering chunks from construction to destruction (or `stop`), counting them.
class AudioThread {
public:
    explicit AudioThread(Player& player) : thread_([this, &player] {
        while (!stop_) {
            player.render(MAX_CHUNK_FRAMES);
            ++chunks_;
            std::this_thread::yield();
        }
    }) {}
    ~AudioThread() { stop(); }
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    int chunks() const { return chunks_; }
    void waitForChunks(int count) const {
        while (chunks_ < count) std::this_thread::yield();
    }
    void stop() {
        if (!thread_.joinable()) return;
        stop_ = true;
        thread_.join();
    }

private:
    // Both atomics must be declared before `thread_`: members are initialised in this order, and
    // the thread's loop reads them as soon as it starts.
    std::atomic<bool> stop_{false};
    std::atomic<int> chunks_{0};
    std::thread thread_;
};

} // namespace vantor::test
