/*
 * Checks the helpers that answer modal dialogs while `exec()` blocks the test. An answer is set up
 * first, runs from inside the dialog's own event loop, and closes the dialog so that `exec()`
 * returns. The failure tests run the same helpers under a reporter that collects failures as text,
 * so a misuse can be asserted on without failing the test. The file dialog cases put a real
 * temporary folder under a `QFileDialog` and let `chooseFile` replace the name it proposes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/test_song.h"
#include "ui/dialog_driver.h"

namespace vantor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Both answers exist before the first `exec()`, and the order of construction decides who serves
// which dialog: `accept` takes "first" and stays out of the way for "second".
TEST(DialogAnswer, AnswersEachModalDialogInTurnFromItsOwnLoop) {
    QDialog first, second;
    QStringList seen;
    DialogAnswer<QDialog> accept([&](QDialog* d) {
        EXPECT_TRUE(d->isVisible());
        seen << d->objectName();
        d->accept();
    });
    DialogAnswer<QDialog> reject([&](QDialog* d) {
        seen << d->objectName();
        d->reject();
    });
    first.setObjectName("first");
    second.setObjectName("second");
    EXPECT_EQ(first.exec(), QDialog::Accepted);
    EXPECT_EQ(second.exec(), QDialog::Rejected);
    EXPECT_EQ(seen, (QStringList{"first", "second"}));
    EXPECT_TRUE(accept.answered() && reject.answered());
}

// The failures `run` reports, caught instead of failing this test.
std::vector<std::string> failuresOf(const std::function<void()>& run) {
    testing::TestPartResultArray results;
    {
        // The inner block matters: the reporter's destructor restores the normal one, so failures
        // raised after `run` count again. Only failures raised on this thread are caught.
        testing::ScopedFakeTestPartResultReporter catcher(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

// Each of these hangs or passes silently with a helper that polls for its dialog for a while.
TEST(DialogAnswer, FailsInsteadOfBlockingWhenTheDialogNeverShowsOrIsNotAnswered) {
    // No event loop runs in this lambda, so the report must be made by the time `answer` goes out
    // of scope.
    EXPECT_THAT(failuresOf([] {
                    DialogAnswer<QMessageBox> answer([](QMessageBox* box) { box->accept(); });
                    QDialog other;
                    other.show();  // not the type it waits for
                }),
                ElementsAre(HasSubstr("no QMessageBox showed while its answer waited")));
    // No answer exists here, yet `exec()` must still return. `ElementsAre` with one entry also
    // proves that the inner `EXPECT_EQ` held, since its failure would be collected as a second
    // one.
    EXPECT_THAT(failuresOf([] {
                    QDialog d;
                    d.setWindowTitle("Forgotten");
                    EXPECT_EQ(d.exec(), QDialog::Rejected);
                }),
                ElementsAre(HasSubstr("a modal QDialog \"Forgotten\" showed with no answer waiting for it")));
    EXPECT_THAT(failuresOf([] {
                    DialogAnswer<QDialog> answer([](QDialog*) {});
                    QDialog d;
                    EXPECT_EQ(d.exec(), QDialog::Rejected);
                }),
                ElementsAre(HasSubstr("the answer left the QDialog \"\" open")));
}

// A folder with files in it, and a dialog over it that proposes one of them, as Save as does.
struct FileDialogCase {
    // Declared before `dialog`, so it is destroyed after it and the folder exists for as long as
    // the dialog shows it.
    TempDir dir;
    QFileDialog dialog;
    FileDialogCase(QFileDialog::AcceptMode mode) {
        // Each stream is a temporary that closes at the end of its statement, so both files are on
        // disk before the dialog is pointed at the folder.
        for (const char* name : {"groove.vnt", "riff.vnb"}) std::ofstream(dir.file(name)) << "x";
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        // `AnyFile` lets a save name a file that does not exist yet; `ExistingFile` makes the
        // dialog refuse one.
        dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilters({"Songs (*.vnt)", "All (*)"});
        dialog.setDirectory(QString::fromStdString(dir.path()));
        dialog.selectFile("groove.vnt");
    }
    QString file(const char* name) const { return QString::fromStdString(dir.file(name)); }
};

TEST(ChooseFile, TheDialogTakesTheFileTypedOverTheOneItProposed) {
    for (QFileDialog::AcceptMode mode : {QFileDialog::AcceptSave, QFileDialog::AcceptOpen}) {
        FileDialogCase c(mode);
        c.dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // Neither name is the proposed "groove.vnt". "riff.vnb" also falls outside the first
        // filter, so the filter index 1 passed below has to select "All (*)".
        const QString wanted = c.file(mode == QFileDialog::AcceptSave ? "new.vnt" : "riff.vnb");
        DialogAnswer<QFileDialog> answer([&](QFileDialog* d) { chooseFile(d, wanted, 1); });
        ASSERT_EQ(c.dialog.exec(), QDialog::Accepted) << mode;
        EXPECT_EQ(c.dialog.selectedFiles(), QStringList{wanted});
        EXPECT_EQ(c.dialog.selectedNameFilter(), "All (*)");
    }
}

TEST(ChooseFile, AFileTheDialogRefusesFailsTheTestAndClosesIt) {
    // The dialog's own "File not found" box shows over it: closed, and the dialog with it.
    FileDialogCase c(QFileDialog::AcceptOpen);
    DialogAnswer<QFileDialog> answer([&](QFileDialog* d) { chooseFile(d, c.file("gone.vnt")); });
    // Two failures in this order: first the unanswered message box, then `chooseFile`'s own. A
    // result other than `Rejected` would add a third.
    EXPECT_THAT(failuresOf([&] { EXPECT_EQ(c.dialog.exec(), QDialog::Rejected); }),
                ElementsAre(HasSubstr("a modal QMessageBox"), HasSubstr("did not take " + c.file("gone.vnt").toStdString())));
}

} // namespace
} // namespace vantor::test
