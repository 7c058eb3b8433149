/*
 * Checks a settings sheet whose pages hold edits apart from the configuration until accept takes
 * them over. accept returns an empty string on success and otherwise the message to show, in which
 * case nothing is taken. Some tests call it directly; others put it in the window's settingsSheet
 * callback and run ID_SETTINGS, so that what the command does around the dialog is covered too.
 * The callback's result stands for the OK or Cancel button.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/alsa_direct_driver.h"
#include "audio/alsa_output_driver.h"
#include "editor/settings/settings_sheet.h"
#include "editor/song_commands_fixture.h"
#include "editor/main_commands.h"
#include "engine/player/player.h"
#include "engine/system/settings_store.h"
#include "midi/midi_input.h"
#include "support/scripted_midi_backend.h"

namespace vantor {
namespace {

using test::CommandsFixture;
using D = Configuration;

// The commands' fixture with the scripted MIDI back end ("Keys", "Clock") and the settings read.
struct SheetFixture : CommandsFixture {
    SheetFixture() {
        auto b = std::make_unique<test::ScriptedMidiBackend>();
        // The pointer is taken before the move, since the unique_ptr is handed over on the next
        // line. It is valid only as long as the back end lives there.
        backend = b.get();
        configuration->midiInput().useBackend(std::move(b));
        configuration->readSettings();
    }
    test::ScriptedMidiBackend* backend;
};

TEST(SettingsSheet, ATypedSongDirectoryIsWhereTheNextSongDialogStarts) {
    SheetFixture f;
    const auto instruments = f.configuration->directory(D::INSTRUMENTS);
    SettingsSheet sheet(*f.configuration);
    EXPECT_EQ(sheet.directories().text(D::INSTRUMENTS), *instruments);
    EXPECT_FALSE(sheet.directories().changed(D::SONGS));
    sheet.directories().setText(D::SONGS, "/tmp/songs-here");
    EXPECT_TRUE(sheet.directories().changed(D::SONGS));
    // The directory moves while the sheet is open. Taking over the sheet's unedited line would
    // undo that, so accept has to skip lines that were not changed.
    f.configuration->setCurrentDirectory(D::INSTRUMENTS, "/elsewhere");  // a sample dialog went there
    f.window.settingsSheet = [&sheet] { return sheet.accept().empty(); };
    EXPECT_TRUE(f.commands->run(ID_SETTINGS));

    EXPECT_EQ(f.configuration->directory(D::SONGS), "/tmp/songs-here");
    EXPECT_EQ(f.configuration->currentDirectory(D::INSTRUMENTS), "/elsewhere");  // unchanged lines are not taken
    f.commands->open();
    ASSERT_FALSE(f.window.requests.empty());
    EXPECT_EQ(f.window.requests.back().directory, "/tmp/songs-here");
    // After OK the command reloads the skins and then redraws, once each and in that order.
    EXPECT_EQ(f.window.calls, (std::vector<std::string>{"reloadSkins", "redrawFull"}));
}

TEST(SettingsSheet, AChosenBitmapTicksActiveAndOnlyOkTakesSkinsAndColours) {
    SheetFixture f;
    SettingsSheet sheet(*f.configuration);
    SkinPage& skin = sheet.skin();
    EXPECT_FALSE(skin.pathEnabled(SkinPage::MACHINE_VIEW));
    skin.chooseBitmap(SkinPage::MACHINE_VIEW, "/skins/wood.bmp");
    EXPECT_TRUE(skin.active(SkinPage::MACHINE_VIEW));
    EXPECT_TRUE(skin.pathEnabled(SkinPage::MACHINE_VIEW));
    skin.setActive(SkinPage::MACHINE_VIEW, false);
    EXPECT_FALSE(skin.pathEnabled(SkinPage::MACHINE_VIEW));
    skin.chooseBitmap(SkinPage::PATTERN_VIEW, std::string(300, 'p'));
    // The path is cut twice: to PAGE_PATH_LENGTH when it is chosen and to STORED_PATH_LENGTH when
    // OK stores it.
    EXPECT_EQ(skin.path(SkinPage::PATTERN_VIEW).size(), SkinPage::PAGE_PATH_LENGTH);
    skin.setColour(SkinPage::VU_CLIP, rgb(1, 2, 3));
    EXPECT_EQ(f.configuration->vuClipColour, rgb(255, 0, 0));

    ASSERT_EQ(sheet.accept(), "");
    EXPECT_EQ(f.configuration->machineSkinPath, "/skins/wood.bmp");
    // Unticking a skin keeps its path, so the bitmap is still stored while the skin is off.
    EXPECT_FALSE(f.configuration->machineSkinActive);
    EXPECT_TRUE(f.configuration->patternSkinActive);
    EXPECT_EQ(f.configuration->patternSkinPath.size(), SkinPage::STORED_PATH_LENGTH);
    EXPECT_EQ(f.configuration->vuClipColour, rgb(1, 2, 3));
    EXPECT_EQ(f.configuration->samplerColour, rgb(170, 204, 187));
}

// The options' check boxes: the Input/Output page's keyboard and MIDI rows, the Skin page's playing
// row with its colour; each taken only on OK.
TEST(SettingsSheet, OptionRowsAndThePlayingLineColourAreTakenOnOk) {
    SheetFixture f;
    SettingsSheet sheet(*f.configuration);
    EXPECT_EQ(sheet.output().midiOptions().shown(),
              (std::vector<StudioOption>{MIDI_PLAYS_SELECTED, MIDI_NOTE_OFFS, MIDI_VELOCITY, MIDI_VELOCITY_WRITTEN}));
    EXPECT_TRUE(sheet.output().keyboardOptions().value(RELEASE_PREVIEWS));
    sheet.output().keyboardOptions().set(RELEASE_PREVIEWS, false);
    sheet.output().midiOptions().set(MIDI_PLAYS_SELECTED, false);
    sheet.skin().options().set(PLAYING_ROW, false);
    sheet.skin().setColour(SkinPage::PLAYING_LINE, 0x123456);
    // The box is already cleared on the page, but the configuration holds the old value until
    // accept.
    EXPECT_TRUE(f.configuration->option(RELEASE_PREVIEWS));
    ASSERT_TRUE(sheet.accept().empty());
    EXPECT_FALSE(f.configuration->option(RELEASE_PREVIEWS));
    EXPECT_FALSE(f.configuration->option(PLAYING_ROW));
    // This option ends up in the MIDI input's own field, so it is checked there. MIDI_VELOCITY was
    // left alone and stays on.
    EXPECT_FALSE(f.configuration->midiInput().playsSelectedGenerator);
    EXPECT_TRUE(f.configuration->option(MIDI_VELOCITY));
    EXPECT_EQ(f.configuration->playingLineColour, 0x123456u);
    EXPECT_STREQ(SkinPage::colourTitle(SkinPage::PLAYING_LINE), "Playing line");
}

TEST(SettingsSheet, StoredMidiDevicesBeyondTheListShowNone) {
    const struct {
        int32_t stored;
        int32_t shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    // The list has three items, numbered 0 to 2. A stored 3 or -1 points outside it and falls back
    // to 0, None.
    for (const auto& c : cases) {
        SheetFixture f;
        f.configuration->midiInputDriver = c.stored;
        f.configuration->midiSyncDriver = c.stored;
        SettingsSheet sheet(*f.configuration);
        EXPECT_EQ(sheet.output().deviceItems(), (std::vector<std::string>{"None", "Keys", "Clock"}));
        EXPECT_EQ(sheet.output().inputDevice(), c.shown) << c.stored;
        EXPECT_EQ(sheet.output().syncDevice(), c.shown) << c.stored;
    }
}

TEST(SettingsSheet, ANewMidiDeviceClosesTheOldOneAndTheHeadroomAppliesAtOnce) {
    SheetFixture f;
    f.configuration->midiInput().setDevice(0, 0);
    // The stored number counts None as 0, while the MIDI input numbers the devices themselves from
    // 0 and uses -1 for none. Stored 1 is therefore device 0, Keys.
    f.configuration->midiInputDriver = 1;
    ASSERT_TRUE(f.configuration->midiInput().open());
    ASSERT_TRUE(f.backend->isOpen(0));

    SettingsSheet sheet(*f.configuration);
    sheet.output().selectInputDevice(2);
    sheet.output().selectSyncDevice(1);
    // One above the limit of 9999. Both leaving the page and OK refuse it with the same message.
    sheet.output().setHeadroom(10000);
    EXPECT_EQ(sheet.leavePage(SettingsSheet::INPUT_OUTPUT), "Please enter an integer between 0 and 9999.");
    EXPECT_EQ(sheet.accept(), "Please enter an integer between 0 and 9999.");
    EXPECT_EQ(f.configuration->midiInputDriver, 1);  // refused: nothing was taken
    EXPECT_TRUE(f.backend->isOpen(0));

    sheet.output().setHeadroom(9999);
    EXPECT_EQ(sheet.leavePage(SettingsSheet::INPUT_OUTPUT), "");
    f.window.settingsSheet = [&sheet] { return sheet.accept().empty(); };
    EXPECT_TRUE(f.commands->run(ID_SETTINGS));
    MidiInput& midi = f.configuration->midiInput();
    EXPECT_EQ(midi.inputDevice, 1);
    EXPECT_EQ(midi.syncDevice, 0);
    EXPECT_EQ(f.configuration->midiInputDriver, 2);
    EXPECT_EQ(f.configuration->midiSyncDriver, 1);
    EXPECT_EQ(midi.headroomMs, 9999);
    EXPECT_EQ(f.configuration->midiInputHeadroom, 9999);
    // Device 0 was open as the input and is now the sync device; device 1 has become the input.
    EXPECT_TRUE(f.backend->isOpen(0));  // opened again after OK
    EXPECT_TRUE(f.backend->isOpen(1));
}

TEST(SettingsSheet, AnotherMidiSystemListsItsOwnDevices) {
    SheetFixture f;
    f.configuration->midiInputDriver = 2;
    // The sheet gets its device names from this function, so a second MIDI system can be listed
    // without being present.
    SettingsSheet sheet(*f.configuration, [](int32_t backend) {
        return backend == 0 ? std::vector<std::string>{"Keys", "Clock"} : std::vector<std::string>{"jack:out"};
    });
    OutputPage& page = sheet.output();
    EXPECT_EQ(page.midiSystems(), (std::vector<std::string>{"ALSA sequencer", "JACK MIDI"}));
    page.selectMidiSystem(1);
    EXPECT_EQ(page.deviceItems(), (std::vector<std::string>{"None", "jack:out"}));
    // Device 2 does not exist in the one-device list, so the page shows None. The opening choice
    // is not lost and returns with the first system.
    EXPECT_EQ(page.inputDevice(), 0);
    page.selectMidiSystem(0);
    EXPECT_EQ(page.inputDevice(), 2);  // back to what the page opened with

    // Gives the old system devices whose numbers must not survive the switch: afterwards the sync
    // device is -1 and not 1.
    f.configuration->midiInput().setDevice(1, 1);
    page.selectMidiSystem(1);
    page.selectInputDevice(1);
    ASSERT_EQ(sheet.accept(), "");
    EXPECT_EQ(f.configuration->midiBackend(), 1);
    EXPECT_EQ(f.configuration->midiInput().inputDevice, 0);
    EXPECT_EQ(f.configuration->midiInput().syncDevice, -1);  // numbers of the old list do not carry over
    EXPECT_EQ(f.configuration->midiInputDriver, 1);
    EXPECT_EQ(f.configuration->midiSyncDriver, 0);
}

TEST(SettingsSheet, SwitchingTheOutputLeavesOnlyTheNewDriverRunning) {
    SheetFixture f;
    f.useAlsaOutput("vantor_null");
    ASSERT_TRUE(f.audio->enable());
    AlsaDirectDriver& direct = f.configuration->alsaDirect();
    // The direct driver is given its work function and a null device by hand, so that the command
    // can start it without sound hardware.
    direct.Initialize(nullptr, &Player::work, f.player.get());
    direct.setDeviceOverride("vantor_null");

    SettingsSheet sheet(*f.configuration);
    EXPECT_EQ(sheet.output().driverNames(),
              (std::vector<std::string>{"Silent", "ALSA Output", "ALSA Direct Output", "JACK Output"}));
    EXPECT_EQ(sheet.output().driver(), 1);
    sheet.output().selectDriver(2);
    f.window.settingsSheet = [&sheet] { return sheet.accept().empty(); };
    EXPECT_TRUE(f.commands->run(ID_SETTINGS));
    EXPECT_EQ(f.configuration->outputDriver(), 2);
    EXPECT_EQ(&f.configuration->currentDriver(), &direct);
    EXPECT_FALSE(f.configuration->alsaOutput().running());
    EXPECT_TRUE(direct.running());
    EXPECT_TRUE(f.audio->audioEnabled);

    // Cancel keeps the driver that runs.
    f.window.settingsSheet = [] { return false; };
    // The command reports true after Cancel as well; what matters is that the running driver is
    // not stopped.
    EXPECT_TRUE(f.commands->run(ID_SETTINGS));
    EXPECT_TRUE(direct.running());
    // Stop the driver before the fixture is destroyed, as it was set up to call Player::work with
    // the fixture's player.
    direct.Enable(false);
}

TEST(SettingsSheet, AFirstRunProposesAlsaOutputUntilOk) {
    SheetFixture f;
    f.configuration->selectDriver(0);
    SettingsSheet sheet(*f.configuration);
    // The proposal changes only the page; the configuration stays on driver 0, Silent, until
    // accept.
    sheet.proposeFirstRun();
    EXPECT_EQ(sheet.output().driver(), SettingsSheet::FIRST_RUN_DRIVER);
    EXPECT_EQ(f.configuration->outputDriver(), 0);
    sheet.directories().setText(D::VST, "vst/here");  // typed relative: taken from here, now
    EXPECT_FALSE(f.store.keyExists(SETTINGS_KEY));
    ASSERT_EQ(sheet.accept(), "");
    EXPECT_STREQ(f.configuration->currentDriver().GetDriverInfo(), "ALSA Output");
    // Written at once, not at a clean quit; the plug-in folder left as it was is not.
    int32_t driver = -1;
    EXPECT_TRUE(f.store.readInt(SETTINGS_KEY, "OutputDriver", driver));
    EXPECT_EQ(driver, SettingsSheet::FIRST_RUN_DRIVER);
    std::string text;
    EXPECT_FALSE(f.store.readText(SETTINGS_KEY, "PluginDir", text, 255));
    EXPECT_TRUE(f.store.readText(SETTINGS_KEY, "VstDir", text, 255));
    EXPECT_EQ(text, (std::filesystem::current_path() / "vst/here").string());
}

} // namespace
} // namespace vantor
