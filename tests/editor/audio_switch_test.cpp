/*
 * Checks when audio output starts, fails and survives a change of song, and how often the user
 * hears about a failure. The switch tests go through a commands fixture: an ALSA device is chosen
 * by name, `enable()` tries to open it, and `newSong()` then replaces the song under whatever
 * state that left. The filter tests call `DriverMessageFilter` directly, or let a failing
 * `enable()` reach it. The filter remembers that a failure was shown, so the order of calls within
 * a test matters.
 */
#include <gtest/gtest.h>

#include "audio/alsa_output_driver.h"
#include "editor/song_commands_fixture.h"
#include "engine/song/song.h"

namespace vantor {
namespace {

using test::CommandsFixture;

TEST(AudioSwitch, TheQuietSwitchOverRestartsRunningOutput) {
    CommandsFixture f;
    f.useAlsaOutput("vantor_null");
    ASSERT_TRUE(f.audio->enable());
    EXPECT_TRUE(f.song->audioAttached);
    f.commands->newSong();
    EXPECT_TRUE(f.audio->audioEnabled);
    EXPECT_TRUE(f.configuration->alsaOutput().running());
    EXPECT_TRUE(f.song->audioAttached);
}

TEST(AudioSwitch, WithoutASoundCardTheFailureShowsOnceAndTheStudioGoesOnSilent) {
    CommandsFixture f;
    f.useAlsaOutput("vantor_broken");
    EXPECT_FALSE(f.audio->enable());
    EXPECT_FALSE(f.song->audioAttached);
    ASSERT_EQ(f.messages.record.messages.size(), 1u);
    EXPECT_EQ(f.messages.record.messages[0].caption, "ALSA Output driver");

    // A second attempt (the view taking the focus again after a settings dialog) says nothing new.
    EXPECT_FALSE(f.audio->enable());
    // Each new song asks its own question, which the filter lets through: one failure plus two
    // questions makes the 3 messages counted below.
    f.commands->newSong();
    f.commands->newSong();
    EXPECT_FALSE(f.audio->audioEnabled);
    EXPECT_EQ(f.messages.record.messages.size(), 3u);  // the failure and two "Are you sure?"

    // Once output ran, a new failure is shown again.
    f.configuration->alsaOutput().setDeviceOverride("vantor_null");
    // A successful start makes the filter forget the failure it showed, so the next broken device
    // brings message number 4.
    EXPECT_TRUE(f.audio->enable());
    f.audio->disable();
    f.configuration->alsaOutput().setDeviceOverride("vantor_broken");
    EXPECT_FALSE(f.audio->enable());
    EXPECT_EQ(f.messages.record.messages.size(), 4u);
}

TEST(AudioSwitch, AnOutputNotStartedYetIsLeftToTheNextFocus) {
    CommandsFixture f;
    f.configuration->selectDriver(1);  // not initialised: nothing can start it yet
    // Set by hand to stand for output that is wanted while its driver cannot run yet; the
    // switch-over must keep this wish and not clear it.
    f.audio->audioEnabled = true;
    f.commands->newSong();
    EXPECT_TRUE(f.audio->audioEnabled);
    EXPECT_FALSE(f.configuration->alsaOutput().running());
}

TEST(DriverMessageFilter, OtherMessagesAlwaysPass) {
    test::RecordedMessages record;
    DriverMessageFilter filter(record);
    for (int i = 0; i < 2; ++i) {
        filter.show("Error reading file", "Error", MessageStyle::Ok, MessageIcon::None);
        // A driver's caption alone does not make a message a failure: this question passes both
        // times.
        filter.show("Are you sure?", "ALSA Output driver", MessageStyle::YesNo, MessageIcon::None);
    }
    EXPECT_EQ(record.messages.size(), 4u);
}

TEST(DriverMessageFilter, EachDriversFailureIsShownOnce) {
    for (const char* caption : {"ALSA Output driver", "ALSA Direct driver", "JACK Output driver"}) {
        // A new filter for each caption, as one that had already shown a failure could swallow the
        // first message of the next driver.
        test::RecordedMessages record;
        DriverMessageFilter filter(record);
        filter.show("Cannot connect to the JACK server", caption, MessageStyle::Ok, MessageIcon::None);
        filter.show("Cannot connect to the JACK server", caption, MessageStyle::Ok, MessageIcon::None);
        EXPECT_EQ(record.messages.size(), 1u) << caption;
    }
}

// A device that does not open is named with the reason, once, and Yes opens the output settings.
TEST(DriverMessageFilter, AFailedOutputNamesItsDeviceAndOffersTheOutputSettings) {
    CommandsFixture f;
    int opened = 0;
    f.driverMessages.setSettingsOpener([&opened] { ++opened; });
    f.useAlsaOutput("vantor_nowhere");
    EXPECT_FALSE(f.audio->enable());
    EXPECT_FALSE(f.audio->enable());  // asked once
    const std::string asked = std::string("ALSA Output driver: The sound device \"vantor_nowhere\" cannot be opened: "
                                          "there is no such device on this machine (snd_pcm_open: No such file or "
                                          "directory).\n\n") + DriverMessageFilter::OFFER;
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{asked});
    EXPECT_EQ(opened, 1);

    // Rearming makes the same failure count as new, so it is asked a second time; the answer No
    // must leave `opened` at 1.
    f.driverMessages.rearm();
    f.messages.answer = MessageButton::No;
    EXPECT_FALSE(f.audio->enable());
    EXPECT_EQ(f.messages.texts().size(), 2u);
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace vantor
