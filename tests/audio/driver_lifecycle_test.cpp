/*
 * Checks that both ALSA drivers can be started, stopped and destroyed while running, with a second
 * thread polling their positions. One template takes each driver type through five start and stop
 * rounds and a last start that ends in destruction. The frame counter, raised from the driver's
 * feeding thread, is the evidence: it must move after a start and stand still after a stop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/alsa_direct_driver.h"
#include "audio/alsa_fixture.h"
#include "audio/alsa_output_driver.h"
#include "engine/player/player.h"

namespace vantor {
namespace {

using test::CountingRender;
using test::PlayingSong;
using test::PrivateAlsa;

// Starts, stops and destroys running drivers while another thread reads their positions, as the MIDI
// input does. Run under ThreadSanitizer by `make test-tsan`.
template <typename Driver>
void cycle(const char* subkey, const char* pollName) {
    PrivateAlsa alsa;
    MemorySettings store;
    test::RecordedMessages messages;
    PlayingSong song;
    CountingRender render;
    render.player = song.player.get();
    store.writeInt(settingsSubkey(subkey), pollName, 1);
    std::atomic<bool> done{false};
    {
        auto driver = std::make_unique<Driver>(store, messages, alsa.setup());
        driver->setDeviceOverride("vantor_null");
        driver->Initialize(nullptr, &CountingRender::work, &render);
        std::thread reader([&] {
            int64_t sum = 0;
            while (!done) sum += driver->GetPlayPos() + driver->GetWritePos();
            EXPECT_GE(sum, 0);
        });
        for (int round = 0; round < 5; ++round) {
            // The counter runs on across rounds, so each round waits for 4096 frames beyond its
            // own starting point.
            const uint64_t before = render.frames;
            ASSERT_TRUE(driver->Enable(true));
            render.waitForFrames(before + 4096);
            ASSERT_TRUE(driver->Enable(false));
            const uint64_t after = render.frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(render.frames.load(), after);  // no callback once stop returned
        }
        ASSERT_TRUE(driver->Enable(true));
        render.waitForFrames(render.frames + 4096);
        // The reader calls through `driver`, so it must have ended before the reset below destroys
        // the object.
        done = true;
        reader.join();
        driver.reset();  // destroyed while running: stops first
    }
    // The render callback and the song live outside the inner scope, so the counter can still be
    // read once the driver is gone.
    const uint64_t atEnd = render.frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(render.frames.load(), atEnd);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(DriverLifecycle, OutputStartsStopsAndDiesCleanlyWhileRunning) {
    cycle<AlsaOutputDriver>("AlsaOutput", "PollSleep");
}
TEST(DriverLifecycle, DirectStartsStopsAndDiesCleanlyWhileRunning) { cycle<AlsaDirectDriver>("AlsaDirect", "Unused"); }

} // namespace
} // namespace vantor
