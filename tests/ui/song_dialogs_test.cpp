/*
 * Tests the song commands' file dialogs and the properties, about and CPU monitor dialogs against
 * a real song. StudioCommands wires the commands to the real dialog boxes, with itself as a main
 * window whose callbacks do nothing. File dialogs are answered by handlers installed before the
 * command runs; a handler checks or notes what the dialog offers and picks a path or cancels, and
 * the test then looks at the outcome. The other dialogs are driven directly through their widgets.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>

#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/main_window/audio_switch.h"
#include "editor/song/song_commands.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "support/test_song.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/cpu_monitor_dialog.h"
#include "ui/dialogs/song_dialog_boxes.h"
#include "ui/dialogs/song_properties_dialog.h"
#include "ui/dialog_driver.h"

namespace vantor {
namespace {

// The song commands over the studio's real dialogs, with a window that only records.
struct StudioCommands : SongWindow {
    // commands is built from the members above it, so it has to stay last.
    test::SongFixture f;
    MemorySettings store;
    Configuration configuration{f.settings, store, f.messages};
    AudioSwitch audio{*f.song, configuration};
    PatternEditor editor{*f.song, *f.player, configuration};
    QWidget owner;
    SongDialogBoxes dialogs{&owner, *f.song};
    SongCommands commands{{*f.song, *f.player, configuration, audio, *this, dialogs, editor}};

    StudioCommands() { commands.pause = [](int32_t) {}; }
    void closeParameterWindows() override {}
    void songReplaced() override {}
    void redrawFull() override {}
    void setTitle(const std::string&) override {}
    void showStatus(const std::string&) override {}
    void reloadSkins() override {}
};

// Chooses `path` with the filter entry `filter` in the next file dialog, and records what it offered.
struct FileDialogAnswer {
    QStringList filters;
    QString directory;
    QString proposed;
    // answer comes last because its handler writes to the members above. The handler also holds
    // this, so the object must stay where it was built.
    test::DialogAnswer<QFileDialog> answer;
    FileDialogAnswer(const QString& path, int filter)
        : answer([this, path, filter](QFileDialog* d) {
              filters = d->nameFilters();
              directory = d->directory().absolutePath();
              proposed = d->selectedFiles().value(0);
              test::chooseFile(d, path, filter);
          }) {}
};

TEST(SongFileDialogs, SaveAsAndOpenThroughTheFileDialog) {
    test::TempDir dir;
    StudioCommands s;
    std::strcpy(s.f.song->title, "Groove");
    s.configuration.setCurrentDirectory(Configuration::SONGS, dir.path());
    {
        // The path has no extension, so the chosen filter supplies it: "groove" is saved as
        // "groove.vnt". The proposed name comes from the title.
        FileDialogAnswer answer(QString::fromStdString(dir.file("groove")), 0);
        s.commands.saveAs();
        EXPECT_EQ(answer.filters, (QStringList{"Songs (*.vnt)", "Vantor Block (*.vnb)", "All (*)"}));
        EXPECT_EQ(answer.directory.toStdString(), dir.path());
        EXPECT_TRUE(answer.proposed.endsWith("/Groove.vnt"));
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("groove.vnt")));
    // Fills the clipboard for the block that filter 1 saves below.
    s.editor.selection().markStart(0, 0);
    s.editor.clipboards().copyBlock();
    // A song with its file proposes that file, which Qt's dialog selects only once it has read the
    // folder; an answer scripted at once races that, so the block goes from a song without a file.
    s.f.song->hasFile = false;
    {
        // Filter 1 is the block entry. The extension in capitals is accepted as it stands, so the
        // file is found under exactly this name.
        FileDialogAnswer answer(QString::fromStdString(dir.file("riff.VNB")), 1);
        s.commands.saveAs();
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("riff.VNB")));

    // Changed in memory only, so that "Groove" can come back from nowhere but the file.
    std::strcpy(s.f.song->title, "Changed");
    {
        FileDialogAnswer answer(QString::fromStdString(dir.file("groove.vnt")), 0);
        s.commands.open();
    }
    EXPECT_STREQ(s.f.song->title, "Groove");
    EXPECT_STREQ(s.f.song->fileName, "groove.vnt");
}

TEST(SongFileDialogs, CancellingTheDiskRecordDialogRecordsNothing) {
    StudioCommands s;
    // Turned on first so that the last check means something: after the cancelled dialog the
    // configuration must report auto stop as off.
    s.f.song->setAutoStop(true);
    test::DialogAnswer<QFileDialog> answer([](QFileDialog* d) {
        EXPECT_EQ(d->nameFilters(), (QStringList{"Wav Files (*.wav)", "All Files (*)"}));
        EXPECT_EQ(d->defaultSuffix(), "wav");
        EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
        d->reject();
    });
    s.commands.diskRecord();
    EXPECT_FALSE(s.f.player->recording);
    EXPECT_FALSE(s.configuration.autoStop());
}

TEST(SongPropertiesDialog, TypingGoesIntoTheSongAtOnce) {
    test::SongFixture f;
    std::strcpy(f.song->title, "Old");
    CSongPropertiesDlg dialog(*f.song);
    dialog.show();
    EXPECT_EQ(dialog.titleEdit()->selectedText(), "Old");
    QTest::keyClicks(dialog.titleEdit(), "New title");  // replaces the selection
    EXPECT_STREQ(f.song->title, "New title");
    QTest::keyClicks(dialog.creditsEdit(), "Me");
    // Nothing is selected in this field, so the typing follows the author's name "Unnamed" already
    // there.
    EXPECT_STREQ(f.song->author, "UnnamedMe");
    dialog.commentsEdit()->setPlainText(QString(300, 'x'));
    // The field cuts 300 characters to 256, and the song takes 255 of them plus the terminating
    // zero.
    EXPECT_EQ(dialog.commentsEdit()->toPlainText().size(), 256);
    EXPECT_EQ(std::strlen(f.song->comments), 255u);
    dialog.reject();  // closing keeps what was typed
    EXPECT_STREQ(f.song->title, "New title");
}

TEST(AboutDialog, ShowAtStartUpSetsTheSetting) {
    bool show = true;
    // The dialog writes through this pointer when the box is clicked, so the bool must outlive it.
    // Without a pointer there is no box, as the last check shows.
    CAboutDlg dialog(nullptr, &show);
    ASSERT_NE(dialog.startUpBox(), nullptr);
    EXPECT_TRUE(dialog.startUpBox()->isChecked());
    dialog.startUpBox()->click();
    EXPECT_FALSE(show);
    EXPECT_EQ(CAboutDlg().startUpBox(), nullptr);
}

TEST(AboutDialog, StartVantorIsTheDefaultAndCreditsSwapTheLogoForTheList) {
    CAboutDlg dialog;
    dialog.show();
    EXPECT_TRUE(dialog.startButton()->isDefault());
    // The single & marks the shortcut letter and && shows as one ampersand.
    EXPECT_EQ(dialog.creditsButton()->text(), "&Contributors && Credits");
    EXPECT_TRUE(dialog.logoShown());
    dialog.creditsButton()->click();
    EXPECT_FALSE(dialog.logoShown());
    EXPECT_TRUE(dialog.contributors()->toPlainText().startsWith("Name\t\t\t\t\tContribution\n"));
    dialog.creditsButton()->click();
    EXPECT_TRUE(dialog.logoShown());
    // Return presses the default button and closes the dialog, so this comes last.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CpuMonitorDialog, ListsTheMachinesAndShowsTheFigures) {
    test::SongFixture f;
    f.addGenerator();
    CCpuMonitorDlg monitor(*f.song);
    EXPECT_EQ(monitor.windowTitle(), "Vantor CPU/DSP Performance Monitor");
    EXPECT_EQ(monitor.machineList()->headerItem()->text(5), "CPU");
    EXPECT_EQ(monitor.machineList()->columnWidth(0), 128);
    // The figure is in tenths of a percent, so 33 reads as "3.3%". It is set before show(), after
    // which the rows are checked.
    f.song->machines[1]->cpu = 33;
    EXPECT_FALSE(f.song->cpuMetering);
    monitor.show();
    EXPECT_TRUE(f.song->cpuMetering);  // the machines measure themselves only while it shows
    ASSERT_EQ(monitor.machineList()->topLevelItemCount(), 2);
    // Labels count from one: slot 1 shows as 002.
    EXPECT_EQ(monitor.machineList()->topLevelItem(1)->text(0), "002: TestGen");
    EXPECT_EQ(monitor.machineList()->topLevelItem(1)->text(5), "3.3%");
    EXPECT_EQ(monitor.field("Machines"), "3.3%");
    EXPECT_TRUE(monitor.field("Processor").endsWith(" MHZ"));
    EXPECT_TRUE(monitor.field("Physical memory status").endsWith(" K"));
    f.song->deleteMachine(1);
    monitor.refill();
    EXPECT_EQ(monitor.machineList()->topLevelItemCount(), 1);
    monitor.hide();
    EXPECT_FALSE(f.song->cpuMetering);
}

} // namespace
} // namespace vantor
