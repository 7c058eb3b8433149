/*
 * Tests how the audio output is started, reported and stopped, and the order of the start-up
 * steps. The fixture joins a configuration, the switch between song and driver, and the session
 * that controls both, with ALSA limited to two made-up PCMs. Tests set whether audio is meant to
 * run, call ensureAudio, and then compare the driver's state with the song's audioAttached flag.
 * Start-up is tested with a recorder in place of the real windows.
 */
#include <gtest/gtest.h>

#include "audio/alsa_output_driver.h"
#include "audio/alsa_setup.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/main_window/audio_switch.h"
#include "editor/main_window/audio_session.h"
#include "editor/main_window/lifecycle.h"
#include "support/test_song.h"

namespace vantor {
namespace {

// A studio whose ALSA drivers see only a PCM that needs no sound card ("vantor_null") and one
// that names a card that does not exist ("vantor_broken").
struct AudioFixture {
    // Built in order of need: the configuration refers to the ALSA setup, and the session to the
    // switch, the player and the configuration. Members are destroyed in the reverse order of
    // their declaration, so keep the declarations in this order too.
    AudioFixture() {
        alsa = AlsaSetup::fromText("pcm.vantor_null { type null }\n"
                                   "pcm.vantor_broken { type hw card 99 }\n");
        configuration = std::make_unique<Configuration>(f.settings, store, f.messages, *alsa);
        output = std::make_unique<AudioSwitch>(*f.song, *configuration);
        // The pause callback adds up the milliseconds instead of sleeping, so tests stay quick and
        // can check the total.
        session = std::make_unique<AudioSession>(*output, *f.player, *configuration,
                                                 [this](int ms) { paused += ms; });
    }
    // Stops the driver while the song and player it may be rendering from still exist.
    ~AudioFixture() { configuration->currentDriver().Enable(false); }
    test::SongFixture f;
    MemorySettings store;
    std::unique_ptr<AlsaSetup> alsa;
    std::unique_ptr<Configuration> configuration;
    std::unique_ptr<AudioSwitch> output;
    std::unique_ptr<AudioSession> session;
    int paused = 0;
};

TEST(AudioSession, EnsureAudioStartsTheDriverOnlyWhenMeantTo) {
    AudioFixture a;
    a.configuration->selectDriver(1);
    AlsaOutputDriver& driver = a.configuration->alsaOutput();
    // The device has to be chosen before ensureAudio opens it.
    driver.setDeviceOverride("vantor_null");
    a.session->ensureAudio(nullptr);
    EXPECT_FALSE(driver.Initialized());  // not meant to run yet

    a.session->setAudioEnabled(true);
    a.session->ensureAudio(nullptr);
    EXPECT_TRUE(driver.Initialized());
    EXPECT_TRUE(driver.running());
    EXPECT_TRUE(a.session->audioEnabled());
    EXPECT_TRUE(a.f.song->audioAttached);

    // Quitting also withdraws the wish to run, so audioEnabled reads false along with the driver's
    // state.
    a.session->quit();
    EXPECT_FALSE(driver.running());
    EXPECT_FALSE(a.session->audioEnabled());
    EXPECT_FALSE(a.f.song->audioAttached);
}

TEST(AudioSession, AFailingDeviceIsReportedOnce) {
    AudioFixture a;
    a.configuration->selectDriver(1);
    a.configuration->alsaOutput().setDeviceOverride("vantor_broken");
    a.session->setAudioEnabled(true);
    a.session->ensureAudio(nullptr);
    // The first failure turned audioEnabled off, so these repeats find an output that is not meant
    // to run and add no second message.
    a.session->ensureAudio(nullptr);
    a.session->ensureAudio(nullptr);
    EXPECT_EQ(a.f.messages.messages.size(), 1u);
    EXPECT_FALSE(a.session->audioEnabled());
    EXPECT_FALSE(a.f.song->audioAttached);
}

TEST(AudioSession, ShutdownWritesTheSettingsAndStopsEverything) {
    AudioFixture a;
    a.configuration->keyboardMode = 2;
    a.f.player->start(0);
    a.session->shutdown();
    EXPECT_FALSE(a.f.player->playing);
    EXPECT_EQ(a.paused, 256);
    // A second configuration over the same store: keyboardMode can be 2 here only if shutdown
    // wrote it.
    Configuration reread(a.f.settings, a.store, a.f.messages, *a.alsa);
    EXPECT_TRUE(reread.readSettings());
    EXPECT_EQ(reread.keyboardMode, 2);
}

// Each step appends its word to one string, so a single comparison checks both which steps ran and
// in what order.
struct RecordedSteps final : StartUpSteps {
    bool settingsDialog() override {
        order += "dialog ";
        return dialogAnswer;
    }
    void loadSkins() override { order += "skins "; }
    void showWrapAround(bool on) override { order += on ? "wrap " : "nowrap "; }
    void scanPlugins() override { order += "scan "; }
    void showAbout() override { order += "about"; }
    bool dialogAnswer = true;
    std::string order;
};

TEST(StartUp, AFirstRunAsksForSettingsBeforeTheOutputMayRun) {
    // Cancelling the dialog skips the skins and leaves audio disabled, but the remaining steps
    // still run.
    for (bool ok : {true, false}) {
        AudioFixture a;
        RecordedSteps steps;
        steps.dialogAnswer = ok;
        startUp(*a.configuration, *a.session, steps);
        EXPECT_EQ(steps.order, ok ? "dialog skins wrap scan about" : "dialog wrap scan about");
        EXPECT_EQ(a.session->audioEnabled(), ok);
    }
    AudioFixture a;
    a.configuration->writeSettings();  // settings now exist
    // Cleared so that start-up has to find the settings in the store rather than rely on a flag
    // already set.
    a.configuration->settingsRead = false;
    RecordedSteps steps;
    startUp(*a.configuration, *a.session, steps);
    EXPECT_EQ(steps.order, "skins wrap scan about");
    EXPECT_TRUE(a.session->audioEnabled());
}

TEST(StartUp, QuitAsksFirst) {
    test::RecordedMessages messages;
    EXPECT_TRUE(confirmQuit(messages));  // the recorder answers with the default button, Yes
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Are you sure?");
    EXPECT_EQ(messages.messages[0].caption, "Quit Vantor");
}

} // namespace
} // namespace vantor
