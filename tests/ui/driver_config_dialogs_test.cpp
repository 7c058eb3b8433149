/*
 * Drives the two ALSA configuration dialogs, first alone over a model and then through the
 * drivers' `Configure()`. The output dialog corrects a number out of range when its editing ends,
 * while the direct dialog keeps it and refuses OK with a message. The later tests parse an ALSA
 * configuration from text, build a `Configuration` on an in-memory store and install the dialogs
 * into it, so that `Configure()` opens a real modal dialog. A `DialogAnswer` must therefore be in
 * place before each such call. Messages go to a recorder instead of the screen, which lets the
 * tests count them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "audio/alsa_direct_driver.h"
#include "audio/alsa_output_driver.h"
#include "audio/alsa_setup.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/audio/driver_message_filter.h"
#include "editor/main_window/audio_switch.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "support/test_song.h"
#include "ui/audio/alsa_direct_config_dialog.h"
#include "ui/audio/alsa_output_config_dialog.h"
#include "ui/audio/driver_dialogs.h"
#include "ui/audio/range_spin_box.h"
#include "ui/dialog_driver.h"

namespace vantor {
namespace {

const std::vector<std::string> DEVICES = {"default", "hw:0,0"};

// Types `text` over the field's contents and ends the editing, as leaving the field does.
void typeInto(RangeSpinBox* field, const char* text) {
    // The spin box's inner line edit takes the keys. Selecting everything first makes the typed
    // text replace the old number instead of extending it.
    auto* edit = field->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Typing alone does not end the editing because focus never moves, so the signal that triggers
    // the range handling is emitted by hand.
    emit field->editingFinished();
}

TEST(AlsaOutputConfigDialog, FieldsTypedOutOfRangeAreRewrittenToTheirBounds) {
    test::RecordedMessages messages;
    AlsaOutputDialog model(AlsaOutputSettings{}, DEVICES);
    CAlsaOutputConfigDlg dialog(model, messages);
    EXPECT_EQ(dialog.windowTitle(), "Vantor ALSA Audio Driver Configuration");
    EXPECT_EQ(dialog.latencyLabel()->text(), "Latency: 185ms");
    // 9 lies above the upper bound and becomes 8; 100 below lies under the lower bound and becomes
    // 512.
    typeInto(dialog.countField(), "9");
    EXPECT_EQ(dialog.countField()->value(), 8);
    typeInto(dialog.sizeField(), "100");
    EXPECT_EQ(dialog.sizeField()->value(), 512);
    // The figure fits 8 buffers of 512 bytes at four bytes a frame: 4096 / 4 = 1024 frames, about
    // 23.2 ms at 44100 frames a second. The 46ms after the rate change is what half that rate
    // gives.
    EXPECT_EQ(dialog.latencyLabel()->text(), "Latency: 23ms");
    dialog.rateList()->setCurrentIndex(3);
    EXPECT_EQ(dialog.latencyLabel()->text(), "Latency: 46ms");
    dialog.countField()->stepBy(5);  // the arrows stop at the bound
    EXPECT_EQ(dialog.countField()->value(), 8);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(AlsaDirectConfigDialog, OkRefusesAFieldOutOfRange) {
    test::RecordedMessages messages;
    AlsaDirectDialog model(AlsaDirectSettings{}, alsaDirectDevices({{"default", ""}, {"hw:0,0", ""}}));
    CAlsaDirectConfigDlg dialog(model, messages);
    // Shown without `exec()`, so the test keeps control and a refused OK can be told by the dialog
    // still being visible.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Vantor ALSA Direct Audio Driver Configuration");
    EXPECT_EQ(dialog.deviceList()->itemText(0), "Default device");
    EXPECT_TRUE(dialog.exclusiveBox()->isChecked());
    typeInto(dialog.countField(), "17");
    EXPECT_EQ(dialog.countField()->value(), 17);  // kept as typed
    // 17 is above the limit of 16, so this accept must leave the dialog open and produce exactly
    // one message. The second accept, with 16 in the field, closes it.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Please enter an integer between 2 and 16.");
    typeInto(dialog.countField(), "16");
    dialog.exclusiveBox()->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    AlsaDirectSettings result;
    // An empty string means the model found nothing to object to and filled `result`; the unticked
    // box and the 16 must have reached it from the widgets.
    EXPECT_EQ(model.accept(result), "");
    EXPECT_FALSE(result.exclusive);
    EXPECT_EQ(result.bufferCount, 16);
}

TEST(DriverDialogs, ConfigureOpensTheDialogAndStoresWhatItConfirms) {
    test::RecordedMessages messages;
    EngineSettings engine;
    MemorySettings store;
    std::string error;
    // The text defines one PCM of its own, so the device list holds it next to "default" whatever
    // sound hardware the machine has.
    auto alsa = AlsaSetup::fromText("pcm.vantor_null { type null }\n", &error);
    ASSERT_TRUE(alsa) << error;
    Configuration configuration(engine, store, messages, *alsa);
    installDriverDialogs(configuration, *alsa, messages, nullptr);

    AlsaOutputDriver& driver = configuration.alsaOutput();
    EXPECT_FALSE(driver.Configured());
    // Must exist before `Configure()`, which does not return until the dialog is closed.
    test::DialogAnswer<CAlsaOutputConfigDlg> choose([](CAlsaOutputConfigDlg* d) {
        EXPECT_EQ(d->deviceList()->count(), 2);  // "default" and the private PCM
        d->deviceList()->setCurrentIndex(1);
        d->rateList()->setCurrentIndex(1);
        d->ditherBox()->setChecked(true);
        d->accept();
    });
    driver.Configure();
    EXPECT_TRUE(driver.Configured());
    // List index 1 becomes device 1, and rate index 1 becomes 48000. The same rate is then read
    // back from the store, which shows that confirming both applies and saves the settings.
    EXPECT_EQ(driver.settings().deviceId, 1);
    EXPECT_EQ(driver.settings().samplesPerSec, 48000);
    uint32_t stored = 0;
    EXPECT_TRUE(store.readNumber(settingsSubkey("AlsaOutput"), "SamplesPerSec", stored));
    EXPECT_EQ(stored, 48000u);

    // `choose` is still in scope but has already answered, so the next dialog goes to this one.
    test::DialogAnswer<CAlsaDirectConfigDlg> cancel([](CAlsaDirectConfigDlg* d) { d->reject(); });
    configuration.alsaDirect().Configure();
    EXPECT_FALSE(store.keyExists(settingsSubkey("AlsaDirect")));  // cancelled: nothing changes
}

TEST(DriverDialogs, AFirstRunWithoutASoundCardSaysSoOnce) {
    test::RecordedMessages shown;
    // The filter stands between the drivers and the recorder: everything that reports gets
    // `messages`, while the assertions look at `shown`, which holds only what was let through.
    DriverMessageFilter messages(shown);
    test::SongFixture f;
    MemorySettings store;
    std::string error;
    // Parsing succeeds, as the text is well formed; the failure comes later, when the PCM on card
    // 99 is opened.
    auto alsa = AlsaSetup::fromText("pcm.vantor_broken { type hw card 99 }\n", &error);
    ASSERT_TRUE(alsa) << error;
    Configuration configuration(f.settings, store, messages, *alsa);
    installDriverDialogs(configuration, *alsa, messages, nullptr, &messages);
    configuration.selectDriver(1);
    AlsaOutputDriver& driver = configuration.alsaOutput();
    driver.setDeviceOverride("vantor_broken");
    AudioSwitch audio(*f.song, configuration, &messages);

    // What the view's first focus does: initialise, configure (the user confirms), enable.
    driver.Initialize(nullptr, &Player::work, f.player.get());
    test::DialogAnswer<CAlsaOutputConfigDlg> confirm([](CAlsaOutputConfigDlg* d) { d->accept(); });
    driver.Configure();  // the start with the new settings fails, and so does the old settings' one
    // By now starting has failed with the new settings, with the old ones and again here, yet a
    // single message may have reached the user.
    EXPECT_FALSE(audio.enable());
    ASSERT_EQ(shown.messages.size(), 1u);
    EXPECT_EQ(shown.messages[0].caption, "ALSA Output driver");
    EXPECT_FALSE(f.song->audioAttached);
}

} // namespace
} // namespace vantor
