#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class QFileDialog;
class QString;

namespace vantor::test {

// How long a test waits for something that must come (a folder listed, a sound heard out): long
// enough for a machine loaded many times over, short of the test's own time limit.
constexpr int LONG_WAIT_MS = 60000;

// Modal windows in the widget tests. A DialogAnswer<T> answers the first window of type T shown
// while it lives: the window's show event posts `act` to the event loop the window then runs (the
// dialog's exec), so the answer runs once the window is up, however loaded the machine. A modal
// window that runs its own loop with no answer waiting for it, or one its answer leaves open,
// fails the test and is closed, so the test goes on instead of blocking; an answer whose window
// never showed fails the test when the answer goes out of scope.
// Where a test made an answer, for its failure messages (as the caller's default arguments).
struct SourcePlace {
    const char* file;
    int line;
};

class DialogAnswerBase {
public:
    DialogAnswerBase(DialogAnswerBase&&) noexcept = default;
    DialogAnswerBase& operator=(DialogAnswerBase&&) = delete;
    ~DialogAnswerBase();

    // The window showed and its answer ran.
    bool answered() const;

    struct State;

protected:
    DialogAnswerBase(const char* typeName, std::function<QWidget*(QWidget*)> match, std::function<void(QWidget*)> act,
                     SourcePlace where);

private:
    std::shared_ptr<State> state_;
};

template <typename T>
class DialogAnswer : public DialogAnswerBase {
public:
    explicit DialogAnswer(std::function<void(T*)> act, const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : DialogAnswerBase(
              T::staticMetaObject.className(), [](QWidget* w) -> QWidget* { return qobject_cast<T*>(w); },
              [act = std::move(act)](QWidget* w) { act(static_cast<T*>(w)); }, SourcePlace{file, line}) {}
};

// Starts watching the application's windows (the test program's main does it first of all).
void watchModalWindows();

// Chooses `path` in a file dialog as a user does: the name filter `filter` (an index into the
// dialog's filters; -1 keeps the one chosen), the file's folder once the dialog has listed it,
// the name typed in, then the dialog's own accept. Fails the test and closes the dialog when the
// folder is not listed in time or the dialog does not take that file.
void chooseFile(QFileDialog* dialog, const QString& path, int filter = -1);

} // namespace vantor::test
