/*
 * Runs the whole main window in its machine view, adds a machine through the menu command and then
 * opens that machine's dialog with a double click. The fixture builds the window over a studio
 * with in-memory settings before the test body starts. Each dialog's answer is set up before the
 * action that opens it, so that the dialog can be closed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTreeWidget>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "editor/main_commands.h"
#include "engine/song/song.h"
#include "support/test_song.h"
#include "ui/dialog_driver.h"
#include "ui/editor_view.h"
#include "ui/machine_dialogs/builtin_machine_dlg.h"
#include "ui/machines/new_machine_dlg.h"
#include "ui/main/main_frame.h"

namespace vantor::test {
namespace {

// The main window in the machine view over a studio with settings in memory.
class MachineViewInFrame : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<CMainFrame>(StudioContext{studio.song(), studio.player(), studio.configuration(), messages});
        // Pauses become no-ops, so the test spends no time waiting in them.
        frame->audio().setPause([](int) {});
        frame->songCommands().pause = [](int32_t) {};
        frame->resize(1200, 800);
        frame->show();
        frame->showMachineView();
        QApplication::processEvents();
    }
    Song& song() { return studio.song(); }

    // The window refers to the studio and the message recorder, so it is declared last and
    // destroyed first.
    RecordedMessages messages;
    Studio studio{messages, std::make_unique<MemorySettings>()};
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MachineViewInFrame, F9AddsTheChosenMachineAndADoubleClickOpensItsDialog) {
    // A value other than 0 makes the change made by F9 visible below.
    song().selectedGeneratorBus = 4;
    DialogAnswer<CNewMachineDlg> choose([](CNewMachineDlg* d) {
        d->tree()->setCurrentItem(d->findItem("Gainer"));
        d->accept();
    });
    frame->action(ID_NEW_MACHINE)->trigger();
    const int32_t made = song().selectedMachine;
    ASSERT_GT(made, 0);
    EXPECT_EQ(song().machine(made)->type, MACHINE_GAINER);
    EXPECT_EQ(song().effectBus[0], made);
    EXPECT_EQ(song().selectedGeneratorBus, 0);  // F9 selects the effect's bus index
    EXPECT_TRUE(messages.messages.empty());

    // Moves the box under the double click: (150, 120) lies 50 across and 20 down from its corner.
    song().machine(made)->x = 100;
    song().machine(made)->y = 100;
    frame->view()->requestRedraw(RedrawKind::Full);
    DialogAnswer<CBuiltinMachineDlg> open([](CBuiltinMachineDlg* d) { d->reject(); });
    QTest::mouseDClick(frame->view(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
    EXPECT_TRUE(open.answered());
    frame->playback().periodicUpdate();  // the meters of the machine view
}

} // namespace
} // namespace vantor::test
