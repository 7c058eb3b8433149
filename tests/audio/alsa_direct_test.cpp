/*
 * Tests the direct ALSA driver's settings, its ring arithmetic and its playback without needing a
 * sound card. The settings tests use a store in memory and a driver that is not started. The
 * playback tests put a playing song behind the driver and send it to private ALSA devices, one of
 * which writes the frames to a file. That file is compared with a second, identical song rendered
 * directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "audio/alsa_direct_driver.h"
#include "audio/alsa_fixture.h"
#include "audio/sample_conversion.h"
#include "engine/player/player.h"

namespace vantor {
namespace {

using test::CountingRender;
using test::PlayingSong;
using test::PrivateAlsa;

const std::string SUBKEY = settingsSubkey("AlsaDirect");

// Leaving out the Exclusive flag makes an otherwise complete set of settings count as not
// configured. No device name is stored in either case.
void storeDirectSettings(MemorySettings& store, bool withExclusive) {
    store.writeInt(SUBKEY, "NumBuffers", 4);
    store.writeInt(SUBKEY, "BufferSize", 4096);
    store.writeInt(SUBKEY, "DeviceIndex", 0);
    store.writeByteFlag(SUBKEY, "Dither", false);
    if (withExclusive) store.writeByteFlag(SUBKEY, "Exclusive", false);
    store.writeInt(SUBKEY, "SamplesPerSec", 44100);
}

TEST(AlsaDirectSettings, LatencyAndRanges) {
    AlsaDirectSettings s;
    EXPECT_EQ(latencyText(s.bufferCount, s.bufferSize, s.samplesPerSec), "Latency: 92ms");
    // Sizes are in bytes at 4 bytes a frame: 16 * 32768 / 4 = 131072 frames, which at 22050 Hz is
    // 5944 ms with the fraction dropped.
    EXPECT_EQ(ringLatencyMs(16, 32768, 22050), 5944);
    // Values out of range are moved to the nearest limit here, whereas validate below refuses them
    // with a message.
    EXPECT_EQ(AlsaDirectSettings::fitBufferCount(17), 16);
    EXPECT_EQ(AlsaDirectSettings::fitBufferSize(100), 512);
    s.bufferSize = 32769;
    EXPECT_EQ(s.validate(), "Please enter an integer between 512 and 32768.");
}

TEST(AlsaDirectDriver, CursorInsideTheExpectedBlock) {
    struct Case {
        int32_t cursor, start, end;
        bool inside;
    };
    // Both ends of a block are outside it. When the end is below the start the block wraps round
    // the ring: from 24576 to 8192, the cursors 30000 and 100 are inside and 16000 is not.
    const Case cases[] = {
        {30000, 24576, 8192, true}, {100, 24576, 8192, true},  {8192, 24576, 8192, false},
        {24576, 24576, 8192, false}, {16000, 24576, 8192, false}, {4000, 0, 8192, true},
        {0, 0, 8192, false},         {8192, 0, 8192, false},     {8000, 8192, 16384, false},
    };
    for (const Case& c : cases) EXPECT_EQ(cursorInBlock(c.cursor, c.start, c.end), c.inside) << c.cursor;
}

TEST(AlsaDirectDriver, ConfiguredWithoutDeviceNameButNotWithoutExclusive) {
    for (bool withExclusive : {true, false}) {
        MemorySettings store;
        test::RecordedMessages messages;
        storeDirectSettings(store, withExclusive);
        AlsaDirectDriver driver(store, messages);
        driver.Initialize(nullptr, nullptr, nullptr);
        EXPECT_EQ(driver.Configured(), withExclusive);
        EXPECT_EQ(driver.settings().bufferSize, 4096);
        // These report the open ring and not the settings, so they are 0 although 4 buffers of
        // 4096 are stored.
        EXPECT_EQ(driver.GetNumBuffers(), 0);
        EXPECT_EQ(driver.GetBufferSize(), 0);
    }
}

TEST(AlsaDirectDriver, DefaultDeviceDeletesTheStoredName) {
    MemorySettings store;
    test::RecordedMessages messages;
    AlsaDirectDriver driver(store, messages);
    AlsaDirectSettings s = driver.settings();
    s.deviceName = "hw:1,0";
    s.dither = true;
    ASSERT_TRUE(driver.applySettings(s));  // not initialized: stored at once
    std::string name;
    EXPECT_TRUE(store.readText(SUBKEY, "DeviceGuid", name, 255));
    EXPECT_EQ(name, "hw:1,0");
    bool dither = false;
    EXPECT_TRUE(store.readByteFlag(SUBKEY, "Dither", dither));
    EXPECT_TRUE(dither);
    // An empty name removes the stored key instead of storing an empty text, so the read below
    // must fail.
    s.deviceName.clear();
    driver.applySettings(s);
    EXPECT_FALSE(store.readText(SUBKEY, "DeviceGuid", name, 255));
    EXPECT_EQ(driver.deviceName(), "hw:0,0");  // exclusive: the hardware device itself
    s.exclusive = false;
    driver.applySettings(s);
    EXPECT_EQ(driver.deviceName(), "default");
}

// The driver comes last because it is built from the members above it. It is also destroyed first,
// while the song and the render context it calls into still exist.
struct DirectRig {
    PrivateAlsa alsa;
    MemorySettings store;
    test::RecordedMessages messages;
    PlayingSong song;
    CountingRender render;
    AlsaDirectDriver driver{store, messages, alsa.setup()};

    explicit DirectRig(const char* device) {
        storeDirectSettings(store, true);
        // Set before the driver gets the callback, since work passes this pointer straight to the
        // player.
        render.player = song.player.get();
        driver.setDeviceOverride(device);
        driver.Initialize(nullptr, &CountingRender::work, &render);
    }
};

TEST(AlsaDirectDriver, DeviceGetsExactlyThePlayersFramesConverted) {
    for (bool exclusive : {false, true}) {
        DirectRig rig("vantor_file");
        AlsaDirectSettings s = rig.driver.settings();
        s.exclusive = exclusive;
        ASSERT_TRUE(rig.driver.applySettings(s));
        ASSERT_TRUE(rig.driver.running());
        EXPECT_EQ(rig.driver.totalBytes(), 4 * 4096);
        rig.render.waitForFrames(40000);
        // A byte position in the ring of 16384, and always at the start of a block.
        const int32_t write = rig.driver.GetWritePos();
        EXPECT_TRUE(write >= 0 && write < 4 * 4096 && write % 4096 == 0) << write;
        // The driver is stopped before the file is read, so the file no longer grows.
        ASSERT_TRUE(rig.driver.Enable(false));
        const std::vector<uint8_t> got = test::readFile(rig.alsa.rawPath());
        // Up to one whole ring may have been rendered without reaching the device: 160000 - 16384
        // = 143616 bytes at least.
        ASSERT_GE(got.size(), 40000u * 4 - 4 * 4096);
        ASSERT_EQ(got.size() % 4096, 0u);

        PlayingSong reference;
        std::vector<uint32_t> expected(got.size() / 4);
        // Steps of 1024 frames are the driver's 4096-byte blocks. The size check above makes the
        // last step end exactly at the end of the vector.
        for (size_t at = 0; at < expected.size(); at += 1024) {
            int32_t count = 1024;
            convertPlain(Player::work(reference.player.get(), count), expected.data() + at, count);
        }
        EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size()), 0) << exclusive;
        EXPECT_TRUE(rig.messages.messages.empty());
    }
}

TEST(AlsaDirectDriver, MissingHardwareDeviceIsReportedAndTheDriverStaysUsable) {
    DirectRig rig("");
    EXPECT_FALSE(rig.driver.Enable(true));  // shared, no name: "default", which this setup lacks
    // Fatal, because the checks below read the first message.
    ASSERT_EQ(rig.messages.messages.size(), 1u);
    EXPECT_EQ(rig.messages.messages[0].text, "The sound device \"default\" cannot be opened: there is no "
                                             "such device on this machine (snd_pcm_open: No such file or directory).");
    EXPECT_EQ(rig.messages.messages[0].caption, "ALSA Direct driver");
    EXPECT_EQ(rig.driver.GetPlayPos(), 0);
    // After the failed start the same driver must open another device and play.
    rig.driver.setDeviceOverride("vantor_null");
    ASSERT_TRUE(rig.driver.Enable(true));
    rig.render.waitForFrames(8192);
    EXPECT_TRUE(rig.driver.Enable(false));
}

} // namespace
} // namespace vantor
