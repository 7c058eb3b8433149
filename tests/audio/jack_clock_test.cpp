#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/alsa_direct_driver.h"
#include "audio/alsa_fixture.h"
#include "audio/alsa_output_driver.h"
#include "audio/jack_server.h"
#include "engine/player/player.h"

namespace vantor {
namespace {

using test::CountingRender;
using test::PlayingSong;

// Through a real-time clock: nothing plays before the first pass has filled the whole ring, the play
// position runs behind the write position, and a render callback that stalls longer than the ring
// holds makes the device run dry; the driver recovers and plays on without a message.
template <typename Driver>
void playsAndRecovers(const test::JackServer& jack, const char* subkey, uint64_t lastBlockStart) {
    MemorySettings store;
    store.writeByteFlag(settingsSubkey(subkey), "Exclusive", false);
    test::RecordedMessages messages;
    PlayingSong song;
    CountingRender render;
    render.player = song.player.get();
    Driver driver(store, messages, jack.setup());
    driver.setDeviceOverride("vantor_jack");
    driver.Initialize(nullptr, &CountingRender::work, &render);
    render.holdNextAt(lastBlockStart);
    ASSERT_TRUE(driver.Enable(true)) << (messages.messages.empty() ? "" : messages.messages[0].text);
    render.waitUntilHeld();
    // Longer than the blocks already written last: a device started before the ring is full runs dry.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    render.holdNextAt(~0ull);

    render.waitForFrames(44100 / 2);
    EXPECT_LE(driver.GetPlayPos(), driver.GetBufferSize() ? driver.GetWritePos() : 0x7FFFFF);
    EXPECT_EQ(driver.underruns(), 0u);

    render.holdNextAt(render.frames + 1);
    render.waitUntilHeld();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // several rings' worth
    render.holdNextAt(~0ull);
    render.waitForFrames(render.frames + 44100 / 4);
    EXPECT_GE(driver.underruns(), 1u);
    EXPECT_TRUE(driver.running());
    EXPECT_TRUE(driver.Enable(false));
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
}

TEST(JackClock, BothBackEndsPlayInRealTimeAndRecoverFromAnUnderrun) {
    test::JackServer jack;
    if (!jack.available()) GTEST_SKIP() << "jackd or ALSA's jack plug-in is not installed";
    playsAndRecovers<AlsaOutputDriver>(jack, "AlsaOutput", 3 * 2048);  // the last of 4 blocks of 2048 frames
    playsAndRecovers<AlsaDirectDriver>(jack, "AlsaDirect", 2048);       // the last of 2
}

} // namespace
} // namespace vantor
