/*
 * Checks the settings dialogs of the audio drivers by their state: what they make of stored
 * settings and a device or port list, and what accept() hands back. The ALSA output dialog
 * corrects values outside its bounds, while the ALSA direct dialog keeps what was typed and
 * answers accept() with a message. The JACK dialog turns two port choices into a list of ports.
 * The last test replaces the driver's dialog callback to follow confirmed ports into the settings
 * store.
 */
#include <gtest/gtest.h>

#include "audio/alsa_setup.h"
#include "editor/audio/alsa_direct_dialog.h"
#include "editor/audio/alsa_output_dialog.h"
#include "audio/jack_output_driver.h"
#include "config/memory_settings.h"
#include "editor/audio/jack_output_dialog.h"
#include "support/test_song.h"

namespace vantor {
namespace {

const std::vector<std::string> DEVICES = {"default", "hw:0,0", "plughw:1"};
// One entry has no description and one has several lines, the two cases in which the text isn't
// simply the description and the name.
const std::vector<AlsaDevice> PCMS = {{"default", "Playback/recording through the PulseAudio sound server"},
                                      {"hw:0,0", ""},
                                      {"plughw:1", "USB Audio, USB Audio\nDirect sample conversion\n"}};

TEST(AlsaDeviceText, DescriptionOnOneLineWithTheName) {
    // A line break inside the description becomes a comma and a space, one at its end disappears,
    // and an empty description leaves the bare name without brackets.
    EXPECT_EQ(alsaDeviceTexts(PCMS),
              (std::vector<std::string>{"Playback/recording through the PulseAudio sound server (default)", "hw:0,0",
                                        "USB Audio, USB Audio, Direct sample conversion (plughw:1)"}));
}

TEST(AlsaOutputDialog, LatencyAndFieldsRewrittenToTheirBounds) {
    AlsaOutputDialog dialog(AlsaOutputSettings{}, DEVICES);
    EXPECT_EQ(dialog.latency(), "Latency: 185ms");
    // Latency is count x size at 4 bytes a frame, cut to whole milliseconds: 8 x 32256 bytes are
    // 64512 frames, or 2925.7 ms at 22050 Hz. In the last case 1 buffer counts as 2 and 40000
    // bytes as 32256: 16128 frames at 96000 Hz make 168 ms.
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
    // Reading the fields back gives the corrected numbers, so the bounds apply to the fields
    // themselves and not only to the latency text.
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
    // A fresh struct, so pollSleep has to travel from the stored settings through the dialog,
    // which has no field for it.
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
    // The entry named "default" is shown as "Default device" in place of its long description; the
    // other entries keep their usual texts.
    EXPECT_EQ(dialog.fields().devices(),
              (std::vector<std::string>{"Default device", "hw:0,0", "USB Audio, USB Audio, Direct sample conversion (plughw:1)"}));
    dialog.setBufferCount(16);
    dialog.setBufferSize(32768);
    dialog.fields().setRateIndex(3);
    // 16 x 32768 bytes are 131072 frames of 4 bytes, which last 5944 ms at 22050 Hz.
    EXPECT_EQ(dialog.latency(), "Latency: 5944ms");

    AlsaDirectSettings result;
    // Each bad value is tried while the other field is in range, so the message can be matched to
    // its field.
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

    // Index 0 is stored as an empty name. It has to overwrite the "plughw:1" that the accept()
    // above left in the same struct.
    dialog.fields().setDevice(0);
    EXPECT_EQ(dialog.accept(result), "");
    EXPECT_EQ(result.deviceName, "");  // the default device
}

TEST(JackOutputDialog, BothSidesAutomaticOrOnePortTakingBoth) {
    const std::vector<std::string> offered = {"system:playback_1", "system:playback_2", "mixer:in_1"};
    // Choice 0 is automatic and n stands for offered[n - 1]. Left 3 with right 0 keeps only
    // "mixer:in_1", and left 0 with right 2 only "system:playback_2", so a single stored port
    // doesn't tell which side it was chosen on. Two automatic sides give an empty list.
    const struct {
        std::vector<std::string> stored;
        int32_t left, right;  // -1: as shown
        std::vector<std::string> kept;
    } cases[] = {
        {{}, -1, -1, {}},
        {{"system:playback_1", "system:playback_2"}, -1, -1, {"system:playback_1", "system:playback_2"}},
        {{"mixer:in_1"}, -1, -1, {"mixer:in_1"}},
        {{}, 3, 0, {"mixer:in_1"}},
        {{}, 0, 2, {"system:playback_2"}},
        {{"system:playback_1", "system:playback_2"}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        JackOutputDialog dialog(c.stored, offered);
        if (c.left >= 0) dialog.choose(JackOutputDialog::LEFT, c.left);
        if (c.right >= 0) dialog.choose(JackOutputDialog::RIGHT, c.right);
        EXPECT_EQ(dialog.accept(), c.kept);
    }
}

TEST(JackOutputDialog, AStoredPortTheServerLacksStaysChosen) {
    JackOutputDialog dialog({"gone:in_1", "system:playback_2"}, {"system:playback_1", "system:playback_2"});
    EXPECT_TRUE(dialog.serverRuns());
    EXPECT_EQ(dialog.choices(), (std::vector<std::string>{JackOutputDialog::AUTOMATIC, "system:playback_1",
                                                          "system:playback_2", "gone:in_1"}));
    // The missing port is appended behind the offered ones: 0 is automatic, 1 and 2 are the
    // server's ports and 3 is "gone:in_1".
    EXPECT_EQ(dialog.choice(JackOutputDialog::LEFT), 3);
    EXPECT_EQ(dialog.choice(JackOutputDialog::RIGHT), 2);
    dialog.choose(JackOutputDialog::LEFT, 9);  // not in the list
    EXPECT_EQ(dialog.choice(JackOutputDialog::LEFT), 3);
    // An empty offer is taken to mean that no server runs.
    EXPECT_FALSE(JackOutputDialog({}, {}).serverRuns());
}

TEST(JackOutputDriver, ConfigureStoresThePortsTheDialogConfirms) {
    MemorySettings store;
    test::RecordedMessages messages;
    JackOutputDriver driver(store, messages);
    std::vector<std::string> shown;
    // The callback receives the current ports by reference and may replace them; its return value
    // decides whether the replacement is kept.
    driver.dialog = [&shown](std::vector<std::string>& ports) {
        shown = ports;
        ports = {"mixer:in_1", "mixer:in_2"};
        return true;
    };
    driver.Configure();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(driver.Configured());
    driver.dialog = [](std::vector<std::string>& ports) {
        ports = {"ignored"};
        return false;  // Cancel
    };
    driver.Configure();

    // A second driver on the same store shows that the confirmed ports were saved, and that the
    // list from the cancelled dialog was not.
    JackOutputDriver again(store, messages);
    again.readSettings();
    EXPECT_EQ(again.ports, (std::vector<std::string>{"mixer:in_1", "mixer:in_2"}));
    // An empty list has to replace the stored ports, not be skipped as nothing to store; the third
    // driver confirms it.
    again.applyPorts({});
    JackOutputDriver third(store, messages);
    third.readSettings();
    EXPECT_TRUE(third.ports.empty());
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
} // namespace vantor
