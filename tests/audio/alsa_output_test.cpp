/*
 * Checks the ALSA Output driver's settings arithmetic, its starts and stops, and the bytes it
 * sends to a device. OutputRig stores a full set of settings, names the PCM and initialises the
 * driver with CountingRender's callback, so a test has little more to do than enable the driver
 * and wait. The test thread and the feeding thread meet in that callback's frame counter and hold
 * mark. What reaches the raw file is compared with the output of a second PlayingSong that is
 * asked for its frames directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "audio/alsa_fixture.h"
#include "audio/alsa_output_driver.h"
#include "audio/sample_conversion.h"
#include "engine/player/player.h"

namespace vantor {
namespace {

using test::CountingRender;
using test::PlayingSong;
using test::PrivateAlsa;

const std::string SUBKEY = settingsSubkey("AlsaOutput");

// Writes the first `values` entries in list order, at most 6: a count of 5 leaves out just
// SamplesPerSec. The full list sets 4 blocks of 2048 bytes at 44100 frames a second.
void storeOutputSettings(MemorySettings& store, int values) {
    const char* names[] = {"NumBlocks", "BlockSize", "DeviceID", "PollSleep", "Dither", "SamplesPerSec"};
    const int32_t numbers[] = {4, 2048, 0, 1, 0, 44100};
    for (int i = 0; i < values; ++i) store.writeInt(SUBKEY, names[i], numbers[i]);
}

// The frames the player gives for `frames` frames asked in requests of `request`, as the device gets them.
std::vector<uint8_t> expectedBytes(size_t frames, int32_t request) {
    PlayingSong reference;
    std::vector<uint8_t> bytes(frames * 4);
    std::vector<uint32_t> words(static_cast<size_t>(request));
    for (size_t done = 0; done < frames; done += static_cast<size_t>(request)) {
        int32_t count = request;
        convertPlain(Player::work(reference.player.get(), count), words.data(), count);
        // The last request may reach past the end, so its copy is cut: for 1000 frames in requests
        // of 512, the second pass copies 488.
        std::memcpy(bytes.data() + done * 4, words.data(), std::min<size_t>(request, frames - done) * 4);
    }
    return bytes;
}

TEST(AlsaOutputSettings, LatencyFieldsAndValidation) {
    AlsaOutputSettings s;
    EXPECT_EQ(latencyText(s.blockCount, s.blockSize, s.samplesPerSec), "Latency: 185ms");
    // Eight blocks of 32256 bytes at 4 bytes a frame are 64512 frames, which last 2925.7 ms at
    // 22050; the fraction is cut off.
    EXPECT_EQ(ringLatencyMs(8, 32256, 22050), 2925);
    EXPECT_EQ(AlsaOutputSettings::fitBlockCount(9), 8);
    EXPECT_EQ(AlsaOutputSettings::fitBlockCount(1), 2);
    EXPECT_EQ(AlsaOutputSettings::fitBlockSize(100), 512);
    EXPECT_EQ(AlsaOutputSettings::fitBlockSize(40000), 32256);
    EXPECT_EQ(s.validate(), "");
    s.blockCount = 9;
    EXPECT_EQ(s.validate(), "Please enter an integer between 2 and 8.");
    // Goes back into range so that the block size is the one field left to refuse.
    s.blockCount = 8;
    s.blockSize = 100;
    EXPECT_EQ(s.validate(), "Please enter an integer between 512 and 32256.");
    EXPECT_EQ(rateListIndex(48000), 1);
    EXPECT_EQ(rateListIndex(11025), 2);  // not offered: "44100"
}

TEST(AlsaOutputDriver, ConfiguredOnlyWhenEverySettingWasStored) {
    for (int values : {0, 5, 6}) {
        MemorySettings store;
        test::RecordedMessages messages;
        storeOutputSettings(store, values);
        AlsaOutputDriver driver(store, messages);
        driver.Initialize(nullptr, nullptr, nullptr);
        EXPECT_TRUE(driver.Initialized());
        EXPECT_EQ(driver.Configured(), values == 6) << values;
        // BlockSize is second in the stored list, so with 5 values the driver already uses 2048
        // although it does not count as configured.
        EXPECT_EQ(driver.GetBufferSize(), values >= 2 ? 2048 : 8192);
        EXPECT_STREQ(driver.GetDriverInfo(), "ALSA Output");
    }
}

struct OutputRig {
    PrivateAlsa alsa;
    MemorySettings store;
    test::RecordedMessages messages;
    PlayingSong song;
    CountingRender render;
    // Declared last, so it is destroyed first: a test may end with the driver running, and its
    // feeding thread uses the render callback and the song above.
    AlsaOutputDriver driver{store, messages, alsa.setup()};

    explicit OutputRig(const char* device = "vantor_file") {
        storeOutputSettings(store, 6);
        render.player = song.player.get();
        driver.setDeviceOverride(device);
        driver.Initialize(nullptr, &CountingRender::work, &render);
    }
};

TEST(AlsaOutputDriver, DeviceGetsExactlyThePlayersFramesConverted) {
    OutputRig rig;
    std::atomic<bool> resync{false};
    rig.driver.resyncRequest = &resync;
    ASSERT_TRUE(rig.driver.Enable(true));
    EXPECT_TRUE(resync);
    EXPECT_TRUE(rig.driver.Enable(true));  // already running
    rig.render.waitForFrames(40000);
    ASSERT_TRUE(rig.driver.Enable(false));
    EXPECT_EQ(rig.driver.GetWritePos(), 0);  // not running
    const std::vector<uint8_t> got = test::readFile(rig.alsa.rawPath());
    // The counter rises when the callback hands frames out, before the device has them, so up to
    // one ring of 4 blocks of 2048 bytes may be missing: at least 151808 of 160000 bytes must
    // arrive.
    ASSERT_GE(got.size(), 40000u * 4 - 4 * 2048);
    ASSERT_EQ(got.size() % 2048, 0u);  // whole blocks only
    // A request of 512 frames is one block of 2048 bytes at 4 bytes a frame.
    EXPECT_TRUE(got == expectedBytes(got.size() / 4, 512));
    EXPECT_TRUE(rig.messages.messages.empty());
}

TEST(AlsaOutputDriver, WritePositionWrapsAfter23Bits) {
    OutputRig rig("vantor_null");
    rig.store.writeInt(SUBKEY, "PollSleep", 0);
    // The rig's constructor has already initialised the driver with the stored PollSleep of 1, so
    // the new value has to be read in again.
    rig.driver.readSettings();
    // Set before the start, or the thread could run past the mark. 8388608 is 16384 blocks of 512
    // frames, so the hold falls on a block boundary.
    rig.render.holdAt = 8388608 - 512;  // the feeding thread waits in the callback for the last block
    ASSERT_TRUE(rig.driver.Enable(true));
    rig.render.waitUntilHeld();
    EXPECT_EQ(rig.driver.GetWritePos(), 8388608 - 512);
    const int32_t played = rig.driver.GetPlayPos();
    EXPECT_GE(played, 0);
    EXPECT_LE(played, 8388608 - 512);
    // Lets two more blocks through: the first brings the position from 8388096 round to 0, the
    // second to 512.
    rig.render.holdNextAt(8388608 + 512);
    rig.render.waitUntilHeld();
    EXPECT_EQ(rig.driver.GetWritePos(), 512);  // 8388608 + 512 frames
    // The feeding thread has to leave the callback before the stop, because no callback may still
    // run once Enable(false) has returned.
    rig.render.holdNextAt(~0ull);
    EXPECT_TRUE(rig.driver.Enable(false));
}

TEST(AlsaOutputDriver, MissingDeviceIsReportedAndTheDriverStaysUsable) {
    struct Case {
        const char* device;
        const char* message;
    };
    const Case cases[] = {
        {"vantor_nowhere", "The sound device \"vantor_nowhere\" cannot be opened: there is no such device on this "
                           "machine (snd_pcm_open: No such file or directory)."},
        {"vantor_broken", "The sound device \"vantor_broken\" cannot be opened: its name or its setup names a card "
                          "or device this machine does not have (snd_pcm_open: Invalid argument)."},
    };
    for (const Case& c : cases) {
        OutputRig rig(c.device);
        EXPECT_FALSE(rig.driver.Enable(true));
        ASSERT_EQ(rig.messages.messages.size(), 1u) << c.device;
        EXPECT_EQ(rig.messages.messages[0].text, c.message);
        EXPECT_EQ(rig.messages.messages[0].caption, "ALSA Output driver");
        EXPECT_FALSE(rig.driver.running());
        rig.driver.setDeviceOverride("vantor_null");
        EXPECT_TRUE(rig.driver.Enable(true));
        rig.render.waitForFrames(4096);
    }
}

TEST(AlsaOutputDriver, FailedStartWithNewSettingsFallsBackToTheOldOnes) {
    OutputRig rig("");
    const std::vector<std::string> devices = rig.alsa.setup().outputDevices();
    const auto index = [&](const char* name) {
        // DeviceID is a position in this list; a name that is not listed would give the list's
        // size, which is no entry.
        return static_cast<int32_t>(std::find(devices.begin(), devices.end(), name) - devices.begin());
    };
    AlsaOutputSettings good = rig.driver.settings();
    good.deviceId = index("vantor_null");
    // The driver has not been enabled before this: applySettings starts it and stores the settings
    // itself.
    ASSERT_TRUE(rig.driver.applySettings(good));
    EXPECT_TRUE(rig.driver.running());
    int32_t stored = -1;
    EXPECT_TRUE(rig.store.readInt(SUBKEY, "DeviceID", stored));
    EXPECT_EQ(stored, good.deviceId);

    AlsaOutputSettings bad = good;
    bad.deviceId = index("vantor_broken");
    // A second difference from `good`, so that the store shows which settings it holds: 8 would
    // mean the failed ones were written.
    bad.blockCount = 8;
    EXPECT_FALSE(rig.driver.applySettings(bad));
    EXPECT_EQ(rig.driver.settings(), good);
    EXPECT_TRUE(rig.driver.running());
    rig.store.readInt(SUBKEY, "NumBlocks", stored);
    EXPECT_EQ(stored, 4);  // the store keeps the old settings
    EXPECT_EQ(rig.messages.messages.size(), 1u);

    // Through the dialog hook, as Configure runs it.
    rig.driver.dialog = [&](AlsaOutputSettings& s) {
        EXPECT_EQ(s, good);
        s.samplesPerSec = 48000;
        return true;
    };
    rig.driver.Configure();
    EXPECT_EQ(rig.driver.samplesPerSec, 48000);
    rig.store.readInt(SUBKEY, "SamplesPerSec", stored);
    EXPECT_EQ(stored, 48000);
}

TEST(AlsaOutputDriver, UnwritableStoreIsReported) {
    OutputRig rig("vantor_null");
    rig.store.failCommits = true;
    rig.driver.writeSettings();
    ASSERT_EQ(rig.messages.messages.size(), 1u);
    EXPECT_EQ(rig.messages.messages[0].text, "Unable to write configuration to the registry");
}

} // namespace
} // namespace vantor
