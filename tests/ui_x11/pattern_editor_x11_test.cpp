// The pattern editor on a real X server, driven with xdotool as a musician's keyboard and wheel
// would: a held note sounds and its release silences it, Shift with arrows selects, the wheel scrolls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "app/core/long_lived_objects.h"
#include "config/memory_settings.h"
#include "engine/song/machine.h"
#include "engine/song/song.h"
#include "ui/editor_view.h"

using namespace vantor;

namespace {

constexpr int KEY_Q = 24;      // X keycodes
constexpr int KEY_SHIFT = 50;
constexpr int KEY_DOWN = 116;

// Counts the events of one kind that reach the view, so that a test waits for what it sent.
class EventCounter : public QObject {
public:
    int presses = 0, releases = 0, wheels = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++presses;
        if (event->type() == QEvent::KeyRelease) ++releases;
        if (event->type() == QEvent::Wheel) ++wheels;
        return false;
    }
};

class PatternEditorOnX11 : public ::testing::Test {
protected:
    PatternEditorOnX11() : studio(messages, std::make_unique<MemorySettings>()) {
        view = std::make_unique<CEditorView>(studio.song(), studio.player(), studio.configuration(), messages);
        view->resize(800, 500);
        view->installEventFilter(&counter);
        view->show();
        view->activateWindow();
        view->setFocus();
        view->showPatternEditor();
    }
    ~PatternEditorOnX11() override { QProcess::execute("xdotool", {"keyup", QString::number(KEY_SHIFT)}); }

    // Runs xdotool and waits until `count()` has grown by `expected`.
    template <typename Count>
    bool send(const QStringList& arguments, Count count, int expected) {
        const int before = count();
        if (QProcess::execute("xdotool", arguments) != 0) return false;
        QElapsedTimer waited;
        waited.start();
        while (count() < before + expected && waited.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        return count() >= before + expected;
    }
    bool pressed(const QStringList& a, int n = 1) { return send(a, [this] { return counter.presses; }, n); }
    bool released(const QStringList& a, int n = 1) { return send(a, [this] { return counter.releases; }, n); }
    bool wheeled(const QStringList& a, int n = 1) { return send(a, [this] { return counter.wheels; }, n); }
    QString pointerOverView() const {
        const QPoint centre = view->mapToGlobal(view->rect().center());
        return QString("mousemove %1 %2").arg(centre.x()).arg(centre.y());
    }

    // Renders `frames` frames of the machine in `slot` and returns the loudest sample.
    float render(int32_t slot, int32_t frames) {
        Machine* m = studio.song().machine(slot);
        float peak = 0.0f;
        for (int32_t done = 0; done < frames; done += MAX_CHUNK_FRAMES) {
            const int32_t count = std::min(MAX_CHUNK_FRAMES, frames - done);
            std::lock_guard guard(studio.song().songLock);
            m->PreWork(count);
            m->Work(count);
            for (int32_t i = 0; i < count; ++i)
                peak = std::max({peak, std::fabs(m->leftBuffer()[i]), std::fabs(m->rightBuffer()[i])});
        }
        return peak;
    }

    SilentMessages messages;
    Studio studio;
    EventCounter counter;
    std::unique_ptr<CEditorView> view;
};

} // namespace

TEST_F(PatternEditorOnX11, AHeldNoteOnEmberSoundsAndItsReleaseLeavesSilence) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    Song& song = studio.song();
    const std::string ember = std::string(VANTOR_PLUGIN_OUTPUT_DIR) + "/ember_synth.so";
    ASSERT_TRUE(song.createMachine(MACHINE_PLUGIN, 40, 60, ember.c_str())) << ember;
    const int32_t slot = song.selectedMachine;
    song.generatorBus[0] = static_cast<uint8_t>(slot);
    song.selectedGeneratorBus = 0;
    const int32_t pattern = view->editor().currentPattern();

    ASSERT_TRUE(pressed({"keydown", QString::number(KEY_Q)}));
    const float held = render(slot, 44100 / 4);
    EXPECT_GT(held, 0.0f);
    // Held past the auto-repeat delay: the repeats neither retrigger nor release it, nor write
    // notes, even when the machine is too busy for Qt to tell a repeat's release from a real one.
    QTest::qWait(900);
    EXPECT_GT(render(slot, 44100 / 10), held * 0.1f);
    ASSERT_TRUE(released({"keyup", QString::number(KEY_Q)}));
    // A release settles once no auto-repeat press follows it.
    QElapsedTimer waited;
    waited.start();
    while (view->releasesPending() && waited.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(view->releasesPending());
    render(slot, 44100);  // the release rings out
    EXPECT_LT(render(slot, 44100 / 4), held * 1e-4f);
    // One note written, on line 0; the release wrote nothing.
    EXPECT_EQ(song.cell(pattern, 0, 0).note, 4 * 12 + 12);
    EXPECT_EQ(song.cell(pattern, 1, 0).note, NOTE_EMPTY);
    EXPECT_EQ(view->editor().cursor().line(), 1);
}

TEST_F(PatternEditorOnX11, ShiftDownSelectsTheLinesItPassesAndTheWheelScrolls) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    PatternEditor& e = view->editor();
    e.cursor().setLine(2);
    studio.song().cursorTrack = 1;
    ASSERT_TRUE(pressed({"keydown", QString::number(KEY_SHIFT), "key", QString::number(KEY_DOWN), "key",
                         QString::number(KEY_DOWN), "key", QString::number(KEY_DOWN), "keyup",
                         QString::number(KEY_SHIFT)},
                        4));
    EXPECT_TRUE(e.selection().selected());
    EXPECT_EQ(e.selection().startLine(), 2);
    EXPECT_EQ(e.selection().endLine(), 5);
    EXPECT_EQ(e.selection().startTrack(), 1);
    EXPECT_EQ(e.selection().endTrack(), 1);

    // Wheel down (button 5) moves the view down by the system's lines a step, up (4) back; with
    // Shift a step is a track.
    const int lines = QApplication::wheelScrollLines();
    ASSERT_TRUE(wheeled(pointerOverView().split(' ') << "click" << "5" << "click" << "5", 2));
    EXPECT_EQ(e.cursor().line(), 5 + 2 * lines);
    ASSERT_TRUE(wheeled(QStringList{"click", "4"}));
    EXPECT_EQ(e.cursor().line(), 5 + lines);
    ASSERT_TRUE(wheeled(QStringList{"keydown", QString::number(KEY_SHIFT), "click", "5", "keyup",
                                    QString::number(KEY_SHIFT)}));
    EXPECT_EQ(studio.song().cursorTrack, 2);
}
