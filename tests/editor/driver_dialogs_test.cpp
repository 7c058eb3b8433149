#include <gtest/gtest.h>

#include "audio/alsa_setup.h"
#include "editor/audio/alsa_direct_dialog.h"
#include "editor/audio/alsa_output_dialog.h"

namespace vantor {
namespace {

const std::vector<std::string> DEVICES = {"default", "hw:0,0", "plughw:1"};
const std::vector<AlsaDevice> PCMS = {{"default", "Playback/recording through the PulseAudio sound server"},
                                      {"hw:0,0", ""},
                                      {"plughw:1", "USB Audio, USB Audio\nDirect sample conversion\n"}};

TEST(AlsaDeviceText, DescriptionOnOneLineWithTheName) {
    EXPECT_EQ(alsaDeviceTexts(PCMS),
              (std::vector<std::string>{"Playback/recording through the PulseAudio sound server (default)", "hw:0,0",
                                        "USB Audio, USB Audio, Direct sample conversion (plughw:1)"}));
}

TEST(AlsaOutputDialog, LatencyAndFieldsRewrittenToTheirBounds) {
    AlsaOutputDialog dialog(AlsaOutputSettings{}, DEVICES);
    EXPECT_EQ(dialog.latency(), "Latency: 185ms");
    const struct { int32_t count, size, rateIndex; const char* latency; } cases[] = {
        {8, 32256, 3, "Latency: 2925ms"},
        {9, 32256, 3, "Latency: 2925ms"},  // 9 buffers are 8
        {2, 100, 2, "Latency: 5ms"},       // 100 bytes are 512
        {1, 40000, 0, "Latency: 168ms"},
    };
    for (const auto& c : cases) {
        dialog.setBlockCount(c.count);
        dialog.setBlockSize(c.size);
        dialog.fields().setRateIndex(c.rateIndex);
        EXPECT_EQ(dialog.latency(), c.latency);
    }
    dialog.setBlockCount(9);
    dialog.setBlockSize(100);
    EXPECT_EQ(dialog.blockCount(), 8);
    EXPECT_EQ(dialog.blockSize(), 512);
}

TEST(AlsaOutputDialog, OkTakesTheFieldsAndTheRateFromTheList) {
    AlsaOutputSettings stored;
    stored.deviceId = 7;  // not below the device count: the first entry
    stored.samplesPerSec = 32000;  // not offered: "44100"
    stored.pollSleep = 15;
    AlsaOutputDialog dialog(stored, DEVICES);
    EXPECT_EQ(dialog.fields().device(), 0);
    EXPECT_EQ(dialog.fields().rateIndex(), 2);
    dialog.fields().setDevice(2);
    dialog.fields().setRateIndex(1);
    dialog.setDither(true);
    AlsaOutputSettings result;
    EXPECT_EQ(dialog.accept(result), "");
    EXPECT_EQ(result.deviceId, 2);
    EXPECT_EQ(result.samplesPerSec, 48000);
    EXPECT_EQ(result.dither, 1);
    EXPECT_EQ(result.pollSleep, 15);  // not in the dialog: kept
}

TEST(AlsaDirectDialog, FieldsKeepWhatIsTypedAndOkChecksTheRanges) {
    AlsaDirectSettings stored;
    AlsaDirectDialog dialog(stored, alsaDirectDevices(PCMS));
    EXPECT_EQ(dialog.latency(), "Latency: 92ms");
    EXPECT_EQ(dialog.fields().devices(),
              (std::vector<std::string>{"Default device", "hw:0,0", "USB Audio, USB Audio, Direct sample conversion (plughw:1)"}));
    dialog.setBufferCount(16);
    dialog.setBufferSize(32768);
    dialog.fields().setRateIndex(3);
    EXPECT_EQ(dialog.latency(), "Latency: 5944ms");

    AlsaDirectSettings result;
    dialog.setBufferCount(17);
    EXPECT_EQ(dialog.accept(result), "Please enter an integer between 2 and 16.");
    dialog.setBufferCount(16);
    dialog.setBufferSize(100);
    EXPECT_EQ(dialog.accept(result), "Please enter an integer between 512 and 32768.");
    dialog.setBufferSize(4096);
    dialog.fields().setDevice(2);
    dialog.setExclusive(false);
    EXPECT_EQ(dialog.accept(result), "");
    EXPECT_EQ(result.deviceName, "plughw:1");
    EXPECT_EQ(result.deviceIndex, 2);
    EXPECT_FALSE(result.exclusive);
    EXPECT_EQ(result.samplesPerSec, 22050);

    dialog.fields().setDevice(0);
    EXPECT_EQ(dialog.accept(result), "");
    EXPECT_EQ(result.deviceName, "");  // the default device
}

} // namespace
} // namespace vantor
