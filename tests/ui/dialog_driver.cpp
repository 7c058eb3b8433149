/*
 * Answers modal windows from inside the event loops that would otherwise block a test. An event
 * filter on the application sees each top-level window show, pairs it with the first unclaimed
 * answer that matches, and posts that answer to the window, so it runs once a loop is processing
 * events. The answer object and the filter share one state record, which the answer's destructor
 * reads to report a window that never came or an answer that never ran. File dialogs also get a
 * listener for finished folder listings, which chooseFile waits on before it types a name.
 */
#include "ui/dialog_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <vector>

namespace vantor::test {

// Held jointly by the DialogAnswerBase and the pending list. `claimed` is set when a window is
// matched, `ran` after `act` has returned; the gap between them is how the destructor tells a
// window that never showed from one whose answer was not run.
struct DialogAnswerBase::State {
    const char* typeName;
    std::function<QWidget*(QWidget*)> match;
    std::function<void(QWidget*)> act;
    SourcePlace where;
    bool claimed = false;
    bool ran = false;
};

namespace {

std::string describe(const QWidget* w) {
    return std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"";
}

bool modal(const QWidget* w) { return w->windowModality() != Qt::NonModal || w->testAttribute(Qt::WA_ShowModal); }

// The nesting depth of event loops in this thread. A dialog shown at depth 0 by exec() has its
// posted calls run at depth 1, which marks it as blocking; after a plain show() they run at the
// same depth.
int loopLevel() { return QThread::currentThread()->loopLevel(); }

// A modal window still up in an event loop started after it showed: the loop its exec runs.
bool blocking(const QWidget* w, int levelWhenShown) { return w->isVisible() && modal(w) && loopLevel() > levelWhenShown; }

// reject() ends a dialog's exec() with the rejected result, so the test code waiting on it carries
// on.
void close(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
}

// The folders a file dialog's model has finished listing since the dialog showed.
class FolderListing : public QObject {
public:
    static constexpr const char* NAME = "vantorTestFolderListing";
    // The dialog is the parent, so it deletes this listener. Without a file system model below it
    // nothing is recorded, and has() stays false.
    explicit FolderListing(QFileDialog* dialog) : QObject(dialog) {
        setObjectName(NAME);
        if (auto* model = dialog->findChild<QFileSystemModel*>())
            connect(model, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) { listed_ << path; });
    }
    // Compared as QDir, so spellings of one folder such as "/tmp/a" and "/tmp/a/" match.
    bool has(const QString& folder) const {
        return std::any_of(listed_.begin(), listed_.end(), [&](const QString& p) { return QDir(p) == QDir(folder); });
    }

private:
    QStringList listed_;
};

class ModalWatch : public QObject {
public:
    // Needs the QApplication to exist already, since the filter is installed on first use.
    static ModalWatch& instance() {
        static ModalWatch* watch = [] {
            auto* w = new ModalWatch;
            QApplication::instance()->installEventFilter(w);
            return w;
        }();
        return *watch;
    }

    std::vector<std::shared_ptr<DialogAnswerBase::State>> pending;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
            shown(static_cast<QWidget*>(object));
        // Returning false lets the event continue to its widget; the filter only observes.
        return false;
    }

private:
    void shown(QWidget* w) {
        const int level = loopLevel();
        QPointer<QWidget> window(w);
        for (const auto& state : pending) {
            if (state->claimed || !state->match(w)) continue;
            // Claimed before the answer runs, so a second window of the same type, even one opened
            // by this answer, goes to the next one pending.
            state->claimed = true;
            if (auto* files = qobject_cast<QFileDialog*>(w)) new FolderListing(files);
            std::weak_ptr<DialogAnswerBase::State> weak = state;
            // Queued because the show event comes before exec() starts its loop. The weak pointer
            // turns the call into a no-op if the answer object has gone by then.
            QMetaObject::invokeMethod(w, [window, weak, level] { answer(window, weak.lock(), level); }, Qt::QueuedConnection);
            return;
        }
        if (!modal(w)) return;
        // The check is posted too, as only a later call can see whether a deeper loop has started.
        QMetaObject::invokeMethod(w, [window, level] {
            if (!window || !blocking(window, level)) return;
            ADD_FAILURE() << "a modal " << describe(window) << " showed with no answer waiting for it; closing it";
            close(window);
        }, Qt::QueuedConnection);
    }

    static void answer(QPointer<QWidget> window, std::shared_ptr<DialogAnswerBase::State> state, int level) {
        if (!state || !window) return;
        const SourcePlace& at = state->where;
        if (!window->isVisible()) {
            ADD_FAILURE_AT(at.file, at.line) << "the " << describe(window) << " closed before its answer ran";
            return;
        }
        state->act(window);
        state->ran = true;
        // `act` may have destroyed the window, which clears the QPointer, so it is tested again.
        if (window && blocking(window, level)) {
            ADD_FAILURE_AT(at.file, at.line) << "the answer left the " << describe(window) << " open; closing it";
            close(window);
        }
    }
};

} // namespace

void watchModalWindows() { ModalWatch::instance(); }

DialogAnswerBase::DialogAnswerBase(const char* typeName, std::function<QWidget*(QWidget*)> match,
                                   std::function<void(QWidget*)> act, SourcePlace where)
    : state_(std::make_shared<State>(State{typeName, std::move(match), std::move(act), where})) {
    ModalWatch::instance().pending.push_back(state_);
}

DialogAnswerBase::~DialogAnswerBase() {
    // Moving empties the source's pointer, so one object alone unregisters the state and reports.
    if (!state_) return;  // moved from
    auto& pending = ModalWatch::instance().pending;
    pending.erase(std::remove(pending.begin(), pending.end(), state_), pending.end());
    const SourcePlace& at = state_->where;
    if (!state_->claimed)
        ADD_FAILURE_AT(at.file, at.line) << "no " << state_->typeName << " showed while its answer waited";
    else if (!state_->ran)
        ADD_FAILURE_AT(at.file, at.line)
            << "a " << state_->typeName << " showed, but no event loop ran its answer";
}

bool DialogAnswerBase::answered() const { return state_ && state_->ran; }

void chooseFile(QFileDialog* dialog, const QString& path, int filter) {
    const QFileInfo file(path);
    if (filter >= 0) dialog->selectNameFilter(dialog->nameFilters().value(filter));
    const QString folder = file.absolutePath();
    if (dialog->directory() != QDir(folder)) dialog->setDirectory(folder);
    // Found by name: the class has no meta-object of its own to find it by.
    const auto* listing = static_cast<const FolderListing*>(dialog->findChild<QObject*>(FolderListing::NAME));
    // From here on each failure rejects the dialog, so its exec() returns instead of hanging the
    // test.
    if (!listing) {
        ADD_FAILURE() << "chooseFile needs a file dialog that a DialogAnswer answers";
        dialog->reject();
        return;
    }
    // qWaitFor processes events between polls, which lets the model's directoryLoaded signal
    // arrive.
    if (!QTest::qWaitFor([&] { return listing->has(folder); }, LONG_WAIT_MS)) {
        ADD_FAILURE() << "the file dialog did not list " << folder.toStdString() << " within " << LONG_WAIT_MS << " ms";
        dialog->reject();
        return;
    }
    // Typed into the name field with nothing selected in the list, which would take precedence.
    if (auto* list = dialog->findChild<QListView*>("listView")) list->clearSelection();
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!name) {
        ADD_FAILURE() << "the file dialog has no name field";
        dialog->reject();
        return;
    }
    name->setText(file.fileName());
    const QStringList chosen = dialog->selectedFiles();
    const QString wanted = file.absoluteFilePath();
    const QString withSuffix = wanted + "." + dialog->defaultSuffix();
    // With default suffix "txt", a wanted "/d/a" may come back as "/d/a.txt". The suffix must be
    // non-empty, or "/d/a." would pass.
    if (chosen.size() != 1 || (chosen[0] != wanted && (dialog->defaultSuffix().isEmpty() || chosen[0] != withSuffix))) {
        ADD_FAILURE() << "the file dialog would choose " << chosen.join(", ").toStdString() << " instead of "
                      << wanted.toStdString();
        dialog->reject();
        return;
    }
    // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its button calls it
    if (dialog->isVisible()) {
        ADD_FAILURE() << "the file dialog did not take " << wanted.toStdString();
        dialog->reject();
    }
}

} // namespace vantor::test
