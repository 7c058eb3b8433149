/*
 * Closes the main window or starts a new song, and checks which message boxes come up, in what
 * order, and what each answer leads to. A test sets up its replies in an AnswersInTurn before the
 * action that raises the boxes, then compares the collected texts with the expected ones. The
 * window title and the undo history show whether the song counts as changed.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/main_commands.h"
#include "engine/song/song.h"
#include "support/test_song.h"
#include "ui/dialog_driver.h"
#include "ui/editor_view.h"
#include "ui/main/main_frame.h"
#include "ui/main/shown_main_frame.h"
#include "ui/message_box_sink.h"

namespace vantor {
namespace {

// One answer to the message box that comes up next: its text must start with `text`.
struct Answer {
    QString text;
    QMessageBox::StandardButton button;
};

// Answers the boxes as they come, in order; what each said goes into `seen`.
class AnswersInTurn {
public:
    // The defaults are evaluated where the constructor is called, so the file and line passed on
    // are those of the test, not of this class.
    AnswersInTurn(const std::vector<Answer>& answers, QStringList& seen, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) {
        answers_.reserve(answers.size());
        // Each handler keeps its own copy of the answer, since the caller's list is a temporary,
        // but writes to `seen` by reference, so that list must outlive this object.
        for (const Answer& next : answers)
            answers_.emplace_back([next, &seen](QMessageBox* box) {
                seen << box->text();
                EXPECT_TRUE(box->text().startsWith(next.text)) << box->text().toStdString();
                // A box without the wanted button is rejected, so that it closes all the same.
                if (QAbstractButton* b = box->button(next.button)) b->click();
                else box->reject();
            }, file, line);
    }

private:
    std::vector<test::DialogAnswer<QMessageBox>> answers_;
};

// The main window with the studio's real message boxes.
class UnsavedChangesTest : public testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<CMainFrame>(StudioContext{studio.song(), studio.player(), studio.configuration(), boxes});
        boxes.setParent(frame.get());
        ASSERT_TRUE(test::showForKeys(*frame));
    }
    void typeNote() {
        QTest::keyClick(frame->view(), Qt::Key_F3);
        QTest::keyClick(frame->view(), Qt::Key_Z);
    }

    // Built in this order and destroyed in reverse: the window goes first, while the studio and
    // the sink it was given still exist.
    MessageBoxSink boxes;
    Studio studio{boxes, std::make_unique<MemorySettings>()};
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(UnsavedChangesTest, TheTitleMarksThemAndQuittingAsksToSaveThemFirst) {
    typeNote();
    EXPECT_EQ(frame->windowTitle(), "*[Untitled.vnt] Vantor Modular Music Creation Studio");

    QStringList seen;
    {
        AnswersInTurn answers({{"Save changes to Untitled.vnt?", QMessageBox::Cancel}}, seen);
        frame->close();
    }
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(seen, QStringList{"Save changes to Untitled.vnt?"});

    seen.clear();
    studio.configuration().confirmAfterSaveChanges = true;  // both questions, a setting away
    {
        AnswersInTurn answers({{"Save changes to Untitled.vnt?", QMessageBox::Discard}, {"Are you sure?", QMessageBox::No}},
                              seen);
        frame->close();
    }
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(seen.size(), 2);
    studio.configuration().confirmAfterSaveChanges = false;

    frame->action(ID_EDIT_UNDO)->trigger();  // back to the state of the new song: nothing to ask
    EXPECT_EQ(frame->windowTitle(), "[Untitled.vnt] Vantor Modular Music Creation Studio");
    seen.clear();
    // The setting is off again, yet this question still comes: with no changes to save it is the
    // only one asked.
    AnswersInTurn answers({{"Are you sure?", QMessageBox::Yes}}, seen);
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(seen, QStringList{"Are you sure?"});
}

TEST_F(UnsavedChangesTest, SaveInTheQuestionWritesTheSongBeforeNewReplacesIt) {
    test::TempDir dir;
    // The song poses as one that already has a file, so Save has both a name and a folder to write
    // to.
    std::strcpy(studio.song().fileName, "tune.vnt");
    studio.song().hasFile = true;
    studio.configuration().setCurrentDirectory(Configuration::SONGS, dir.path());
    typeNote();

    QStringList seen;
    AnswersInTurn answers({{"Save changes to tune.vnt?", QMessageBox::Save}}, seen);
    QTest::keyClick(frame->view(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(seen.size(), 1);  // one question; "Song Saved" goes to the status bar
    EXPECT_TRUE(std::filesystem::exists(dir.file("tune.vnt")));
    EXPECT_EQ(frame->windowTitle(), "[Untitled.vnt] Vantor Modular Music Creation Studio");
    EXPECT_FALSE(frame->history().canUndo());
}

} // namespace
} // namespace vantor
