/*
 * Drives the settings dialog and the JACK port dialog through clicks and key presses and checks
 * what reaches the configuration. In the fixture, open() builds a sheet and a dialog over a
 * configuration held in memory, a test edits the pages, and pressOk() is the point where the edits
 * are expected to be taken over. The choosers are lambdas over fixture members, so a test sets
 * folder, bitmap or colour before the click and resets it to play a cancelled chooser.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "audio/audio_driver.h"
#include "audio/jack_output_driver.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/audio/jack_output_dialog.h"
#include "engine/song/engine_settings.h"
#include "midi/midi_input.h"
#include "support/scripted_midi_backend.h"
#include "support/test_song.h"
#include "ui/audio/jack_output_config_dialog.h"
#include "ui/audio/range_spin_box.h"
#include "ui/settings/config_dialog.h"
#include "ui/settings/studio_dialog.h"
#include "ui/settings/directory_dialog.h"
#include "ui/settings/output_dialog.h"
#include "ui/settings/skin_dialog.h"

namespace vantor {
namespace {

using D = Configuration;

// The sheet over a configuration in memory with the scripted MIDI back end ("Keys", "Clock") and
// choosers that answer as the test says.
class ConfigDialogTest : public testing::Test {
protected:
    ConfigDialogTest() {
        // Both calls finish before the test body starts, so a test that wants other values assigns
        // the configuration's fields after this and before open().
        configuration.midiInput().useBackend(std::make_unique<test::ScriptedMidiBackend>());
        configuration.readSettings();
    }
    CConfigDlg& open() {
        sheet = std::make_unique<SettingsSheet>(configuration);
        SettingsChoosers choosers;
        // The lambdas read the members when a button is clicked, not when the dialog opens, so one
        // open dialog can get different answers. An empty optional means cancelled.
        choosers.folder = [this](QWidget*, const std::string&) { return folder; };
        choosers.bitmap = [this](QWidget*, const std::string&) { return bitmap; };
        choosers.colour = [this](QWidget*, uint32_t) { return colour; };
        dialog = std::make_unique<CConfigDlg>(*sheet, configuration, messages, choosers);
        dialog->show();
        return *dialog;
    }
    void pressOk() { dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }

    // Order matters: configuration is constructed from the three members above it, and destruction
    // runs backwards, so the dialog goes first, then the sheet, then the configuration.
    EngineSettings engine;
    MemorySettings store;
    test::RecordedMessages messages;
    Configuration configuration{engine, store, messages};
    std::optional<std::string> folder, bitmap;
    std::optional<uint32_t> colour;
    std::unique_ptr<SettingsSheet> sheet;
    std::unique_ptr<CConfigDlg> dialog;
};

TEST_F(ConfigDialogTest, PagesInOrderAndChosenOrTypedDirectoriesTakenOnOk) {
    CConfigDlg& d = open();
    EXPECT_EQ(d.windowTitle(), "Vantor configuration");
    ASSERT_EQ(d.pages()->count(), 4);
    EXPECT_EQ(d.pages()->tabText(0), "Directories");
    EXPECT_EQ(d.pages()->tabText(1), "Skin");
    EXPECT_EQ(d.pages()->tabText(2), "Input/Output");
    EXPECT_EQ(d.pages()->tabText(3), "Studio");
    CDirectoryDlg& page = d.directoryPage();
    EXPECT_EQ(page.line(D::PLUGINS)->text().toStdString(), *configuration.directory(D::PLUGINS));

    folder = "/tmp/chosen songs";
    QTest::mouseClick(page.browseButton(D::SONGS), Qt::LeftButton);
    EXPECT_EQ(page.line(D::SONGS)->text(), "/tmp/chosen songs");
    folder.reset();  // the browser cancelled
    QTest::mouseClick(page.browseButton(D::VST), Qt::LeftButton);
    // keyClicks() inserts at the cursor, so without clear() the typed path would be joined to the
    // old one.
    page.line(D::INSTRUMENTS)->clear();
    QTest::keyClicks(page.line(D::INSTRUMENTS), "/samples");
    const auto vst = configuration.directory(D::VST);
    pressOk();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(configuration.directory(D::SONGS), "/tmp/chosen songs");
    EXPECT_EQ(configuration.currentDirectory(D::SONGS), "/tmp/chosen songs");
    EXPECT_EQ(configuration.directory(D::INSTRUMENTS), "/samples");
    EXPECT_EQ(configuration.directory(D::VST), vst);
}

// The Studio page's boxes show the settings, change them on OK only, and the store keeps them.
TEST_F(ConfigDialogTest, TheStudioPageTakesItsBoxesOnOkAndTheyAreStored) {
    // Indexed by StudioPage::Option, so the order must match that enumeration. Each click inverts
    // its box, so after OK a default of true must be stored as false and the reverse.
    const bool defaults[] = {true, true, false, false, true, true, true, false};
    // Without this, a new option with no entry here would make the loop read past the array.
    static_assert(std::size(defaults) == StudioPage::OPTION_COUNT);
    CConfigDlg& d = open();
    for (int o = 0; o < StudioPage::OPTION_COUNT; ++o) {
        QCheckBox* box = d.studioPage().box(static_cast<StudioPage::Option>(o));
        EXPECT_EQ(box->isChecked(), defaults[o]) << o;
        box->click();
    }
    EXPECT_TRUE(configuration.showAboutAtStartUp);  // nothing taken before OK
    pressOk();
    EXPECT_FALSE(configuration.showAboutAtStartUp);
    EXPECT_FALSE(configuration.newSongFromTemplate);
    EXPECT_TRUE(configuration.confirmAfterSaveChanges);
    EXPECT_TRUE(configuration.startMaximised);

    configuration.mainWindowPlace = Configuration::WindowPlace{-20, 30, 1600, 900};
    configuration.writeSettings();
    // A second configuration over the same store shares none of the first one's fields, so
    // matching values must have been written to the store and read back.
    Configuration again{engine, store, messages};
    again.readSettings();
    EXPECT_FALSE(again.showAboutAtStartUp);
    EXPECT_FALSE(again.showSongInformation);
    EXPECT_TRUE(again.songSavedBox);
    EXPECT_FALSE(again.wireNewMachines);
    EXPECT_FALSE(again.newMachineAtPointer);
    ASSERT_TRUE(again.mainWindowPlace);
    EXPECT_EQ(again.mainWindowPlace->x, -20);
    EXPECT_EQ(again.mainWindowPlace->height, 900);
}

TEST_F(ConfigDialogTest, ABitmapChosenWithDotsTicksActiveAndEnablesItsLine) {
    CSkinDlg& page = open().skinPage();
    QLineEdit* line = page.pathLine(SkinPage::MACHINE_VIEW);
    EXPECT_FALSE(line->isEnabled());
    bitmap = "/skins/wood.bmp";
    QTest::mouseClick(page.browseButton(SkinPage::MACHINE_VIEW), Qt::LeftButton);
    EXPECT_TRUE(page.activeBox(SkinPage::MACHINE_VIEW)->isChecked());
    EXPECT_TRUE(line->isEnabled());
    EXPECT_EQ(line->text(), "/skins/wood.bmp");
    EXPECT_FALSE(page.pathLine(SkinPage::PATTERN_VIEW)->isEnabled());
    // Unticking disables the line but keeps its text: after OK the path is stored while the active
    // flag is false.
    page.activeBox(SkinPage::MACHINE_VIEW)->setChecked(false);
    EXPECT_FALSE(line->isEnabled());
    page.activeBox(SkinPage::PATTERN_VIEW)->setChecked(true);
    EXPECT_TRUE(page.pathLine(SkinPage::PATTERN_VIEW)->isEnabled());

    colour = rgb(10, 20, 30);
    QTest::mouseClick(page.colourButton(SkinPage::SAMPLER), Qt::LeftButton);
    colour.reset();  // the chooser cancelled
    QTest::mouseClick(page.colourButton(SkinPage::VU_BAR), Qt::LeftButton);
    pressOk();
    EXPECT_EQ(configuration.machineSkinPath, "/skins/wood.bmp");
    EXPECT_FALSE(configuration.machineSkinActive);
    EXPECT_TRUE(configuration.patternSkinActive);
    EXPECT_EQ(configuration.samplerColour, rgb(10, 20, 30));
    EXPECT_EQ(configuration.vuBarColour, rgb(0, 255, 0));
}

TEST_F(ConfigDialogTest, InputOutputListsAndAHeadroomOutOfRangeKeepsThePage) {
    // Driver numbers follow the list, where 0 is "None" and devices start at 1: 2 selects "Clock",
    // while 3 lies past the three entries and shows as "None".
    configuration.midiInputDriver = 3;  // beyond the two devices
    configuration.midiSyncDriver = 2;
    CConfigDlg& d = open();
    COutputDlg& page = d.outputPage();
    EXPECT_EQ(page.outputList()->count(), 4);
    EXPECT_EQ(page.outputList()->itemText(3), "JACK Output");
    EXPECT_EQ(page.outputList()->currentText(), "Silent");
    EXPECT_EQ(page.inputList()->count(), 3);
    EXPECT_EQ(page.inputList()->currentText(), "None");
    EXPECT_EQ(page.syncList()->currentText(), "Clock");
    EXPECT_EQ(page.headroomField()->value(), 100);
    page.headroomField()->stepBy(1);
    EXPECT_EQ(page.headroomField()->value(), 150);

    d.pages()->setCurrentIndex(2);
    // The digits go into the spin box's inner line edit, with the old text selected so that they
    // replace 150 and don't extend it.
    auto* edit = page.headroomField()->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, "10000");
    d.pages()->setCurrentIndex(0);  // leaving the page is refused
    EXPECT_EQ(d.pages()->currentIndex(), 2);
    // Leaving the page has already raised one message and OK raises the second. The dialog stays
    // open and the stored headroom stays at 100.
    pressOk();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, "Please enter an integer between 0 and 9999.");
    EXPECT_EQ(configuration.midiInputHeadroom, 100);

    edit->selectAll();
    QTest::keyClicks(edit, "9999");
    page.outputList()->setCurrentIndex(3);
    page.inputList()->setCurrentIndex(1);
    pressOk();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(configuration.midiInputHeadroom, 9999);
    // OK also hands the values to the MIDI input itself, which counts devices from 0, so list
    // entry 1 becomes device 0.
    EXPECT_EQ(configuration.midiInput().headroomMs, 9999);
    EXPECT_EQ(configuration.midiInputDriver, 1);
    EXPECT_EQ(configuration.midiInput().inputDevice, 0);
    EXPECT_STREQ(configuration.currentDriver().GetDriverInfo(), "JACK Output");
}

TEST_F(ConfigDialogTest, ConfigureOpensTheSelectedDriversDialog) {
    std::vector<std::string> shown;
    // Stands in for the JACK dialog: ports is a reference that carries the choice back to the
    // driver, and returning true accepts it.
    configuration.jackOutput().dialog = [&shown](std::vector<std::string>& ports) {
        shown = ports;
        ports = {"mixer:in_1"};
        return true;
    };
    COutputDlg& page = open().outputPage();
    page.outputList()->setCurrentIndex(3);
    QTest::mouseClick(page.configureButton(), Qt::LeftButton);
    EXPECT_EQ(configuration.jackOutput().ports, (std::vector<std::string>{"mixer:in_1"}));
    page.outputList()->setCurrentIndex(0);
    QTest::mouseClick(page.configureButton(), Qt::LeftButton);  // "Silent" has nothing to configure
}

TEST(JackOutputConfigDialog, ListsThePortsAndSaysWhenNoServerRuns) {
    // The second list is empty and the dialog reports no server, yet the ports of the first list
    // are still offered and selected, one for each side. The system entry makes three items.
    JackOutputDialog model({"mixer:in_1", "mixer:in_2"}, {});
    CJackOutputConfigDlg dialog(model);
    EXPECT_EQ(dialog.windowTitle(), "Vantor JACK Audio Driver Configuration");
    QComboBox* left = dialog.portList(JackOutputDialog::LEFT);
    ASSERT_EQ(left->count(), 3);
    EXPECT_EQ(left->itemText(0), "System playback ports");
    EXPECT_EQ(left->currentText(), "mixer:in_1");
    EXPECT_EQ(dialog.portList(JackOutputDialog::RIGHT)->currentText(), "mixer:in_2");
    EXPECT_TRUE(dialog.serverNote()->text().startsWith("No JACK server runs"));
    // Entry 0 adds no port name, so the left port alone remains. accept() is called on the model,
    // so the new index must already have reached it.
    dialog.portList(JackOutputDialog::RIGHT)->setCurrentIndex(0);
    EXPECT_EQ(model.accept(), (std::vector<std::string>{"mixer:in_1"}));
}

} // namespace
} // namespace vantor
