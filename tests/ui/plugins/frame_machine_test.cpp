/*
 * Drives a plug-in machine's parameter window through a real main window: events go in at the
 * panel or the menus, and results are read back from the machine, the reported changes and the
 * song's history. The fixture loads one Ember plug-in and keeps its slot, by which open() asks for
 * the window. A dialog's answer has to be set up before the action that opens the dialog, because
 * the lines after that action already use what the answer collected. The last test does without
 * the main window and sends keys straight to a lone knob panel.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/plugin_windows/knob_panel.h"
#include "editor/plugin_windows/parameter_source.h"
#include "engine/song/song.h"
#include "plugins/native/plugin_machine.h"
#include "support/test_song.h"
#include "ui/dialog_driver.h"
#include "ui/main/main_frame.h"
#include "ui/plugins/frame_machine.h"
#include "ui/plugins/knob_panel_widget.h"
#include "ui/plugins/new_value_dialog.h"
#include "ui/plugins/preset_dialog.h"

namespace vantor {
namespace {

constexpr int32_t CUTOFF = 5;  // 0..127, column 1, row 1 of Ember's five columns
// Cells are 134 by 28 pixels and fill column by column: with 4 rows, parameter 5 is in column 5 /
// 4 = 1, row 5 % 4 = 1. The added 60 and 10 put the point inside that cell.
const QPoint CUTOFF_AT(134 + 60, 28 + 10);

// Shows a separator as "-", so that one list comparison checks the texts, their order and the
// grouping.
QStringList menuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
    return texts;
}

// The main window over a studio holding one Ember Synth.
class FrameMachineTest : public testing::Test {
protected:
    // The frame works on the same song, player and configuration as the studio, so a test may
    // change the song directly and look for the effect in the window.
    void SetUp() override {
        frame = std::make_unique<CMainFrame>(StudioContext{studio.song(), studio.player(), studio.configuration(), messages});
        // Puts an empty function in place of the audio's pause, so that nothing waits there while
        // the machine is created.
        frame->audio().setPause([](int) {});
        // Loads a real plug-in library from the build's output directory; if it has not been
        // built, every test of the fixture stops here.
        ASSERT_TRUE(studio.song().createMachine(MACHINE_PLUGIN, 40, 60,
                                                (std::string(VANTOR_PLUGIN_OUTPUT_DIR) + "/ember_synth.so").c_str()));
        // Relies on createMachine leaving the new machine selected.
        slot = studio.song().selectedMachine;
    }
    // The cast is unchecked: it holds only while slot is the plug-in machine made in SetUp.
    PluginMachine& ember() { return static_cast<PluginMachine&>(*studio.song().machine(slot)); }
    // Gives null when the slot has no window or one of another class, which is why the tests
    // assert on the result before using it.
    CFrameMachine* open() {
        frame->openParameterWindow(slot);
        return qobject_cast<CFrameMachine*>(frame->tools().parameterWindows().window(slot));
    }
    // Counts the frame's child windows that still exist, so a window that is closed but not yet
    // deleted is included.
    int windowCount() { return static_cast<int>(frame->findChildren<CFrameMachine*>().size()); }

    test::RecordedMessages messages;
    // Declared after messages, which it is given, and before frame, so that the frame is destroyed
    // while the studio still exists.
    Studio studio{messages, std::make_unique<MemorySettings>()};
    std::unique_ptr<CMainFrame> frame;
    int32_t slot = -1;
};

TEST_F(FrameMachineTest, OneWindowPerMachineWithTheMenusAndSizeOfItsPanel) {
    CFrameMachine* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Ember");
    QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "&Machine");
    EXPECT_EQ(menuTexts(menus[0]->menu()), (QStringList{"About Ember...", "-", "&About this machine", "About &RAVADUZ v1.0"}));
    EXPECT_EQ(menus[1]->text(), "&Parameters");
    EXPECT_EQ(menuTexts(menus[1]->menu()),
              (QStringList{"&Reset parameters", "R&andom parameters", "-", "&Open Preset Dialog"}));
    EXPECT_EQ(window->randomAction()->shortcut(), QKeySequence("Ctrl+R"));
    // 18 parameters in 5 columns: 4 rows.
    EXPECT_EQ(window->panel().size(), QSize(5 * 134, 4 * 28));
    // QFontInfo reports the font really in use, not the one asked for, so this also needs DejaVu
    // Sans to be installed.
    EXPECT_EQ(QFontInfo(window->panel().font()).family(), "DejaVu Sans");
    EXPECT_EQ(window->panel().font().pointSize(), 8);

    // A second open brings the same window forward.
    EXPECT_EQ(open(), window);
    EXPECT_EQ(windowCount(), 1);
    // Closing it clears the mark; the next open makes a new one.
    window->close();
    // A deferred deletion normally waits for the event loop; sending it by hand destroys the
    // closed window now, so that the count can be checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame->tools().parameterWindows().isOpen(slot));
    EXPECT_EQ(windowCount(), 0);
    window = open();
    ASSERT_NE(window, nullptr);
    // Opened again before the closed one is gone: the new window keeps the mark.
    window->close();
    CFrameMachine* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, window);
    // The first window is destroyed only here, after the second has taken the slot. Its end must
    // not clear the mark that now belongs to the new window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->tools().parameterWindows().window(slot), again);
    EXPECT_EQ(windowCount(), 1);
    // Deleting the machine closes its window; a new song closes them all.
    frame->tools().parameterWindows().close(slot);
    // No deferred deletions are sent before this check, so close() has to destroy the window
    // before it returns; the same goes for closeAll() below.
    EXPECT_EQ(windowCount(), 0);
    open();
    frame->tools().parameterWindows().closeAll();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_FALSE(frame->tools().parameterWindows().isOpen(slot));
}

TEST_F(FrameMachineTest, DragAndNewValueChangeTheMachineAndReachTheUndoPath) {
    CFrameMachine* window = open();
    ASSERT_NE(window, nullptr);
    std::vector<ParameterChange> changes;
    // Takes over the change callback, so this test sees only what is reported; the undo test
    // leaves the callback alone and checks the history itself.
    frame->tools().parameterWindows().edits().changed = [&](const ParameterChange& c) { changes.push_back(c); };
    KnobPanelWidget& panel = window->panel();
    // A known start for the drag: the values expected below count from 0.
    ember().setParameter(CUTOFF, 0);

    QTest::mousePress(&panel, Qt::LeftButton, {}, CUTOFF_AT);
    // Moving up raises the value by a little over two for each pixel: 62 pixels give 124, and the
    // 63rd reaches 127, the top of the range.
    QTest::mouseMove(&panel, CUTOFF_AT - QPoint(0, 62));
    EXPECT_EQ(ember().parameterValue(CUTOFF), 124);
    QTest::mouseMove(&panel, CUTOFF_AT - QPoint(0, 63));
    EXPECT_EQ(ember().parameterValue(CUTOFF), 127);
    EXPECT_TRUE(window->model().panel().dragging());
    // The dragged cell's boxes take the second colours; the others and the empty cells keep theirs.
    const auto pixel = [&](int x, int y) { return panel.grab().toImage().pixel(x, y) & 0xFFFFFF; };
    // Pixel 131 of the 134 in column 1, near the cell's right edge. Offsets 2 and 16 down from a
    // cell's top hit its upper and lower box.
    const int right = 134 + 131;
    EXPECT_EQ(pixel(right, 28 + 2), 0x93AFBCu);
    EXPECT_EQ(pixel(right, 28 + 16), 0x839FACu);
    // Row 0 of the same column is parameter 4, which is not being dragged.
    EXPECT_EQ(pixel(right, 2), 0x938D78u);
    // Column 4, row 3 is cell 19, past the last parameter, 17; its lower box is drawn all the
    // same.
    EXPECT_EQ(pixel(4 * 134 + 131, 3 * 28 + 16), 0x837D68u);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, CUTOFF_AT - QPoint(0, 63));
    EXPECT_FALSE(window->model().panel().dragging());
    EXPECT_EQ(pixel(right, 28 + 2), 0x938D78u);
    // Only the last change is looked at, so the test does not depend on how many reports one drag
    // makes.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().slot, slot);
    EXPECT_EQ(changes.back().index, CUTOFF);
    EXPECT_EQ(changes.back().after, 127);

    QString title;
    test::DialogAnswer<CNewValueDlg> answer([&](CNewValueDlg* d) {
        title = d->windowTitle();
        EXPECT_EQ(d->edit().text(), "127");
        // Far below the range, to show that accepting limits the number to the minimum: the
        // machine ends at 0.
        d->edit().setText("-99999");
        d->accept();
    });
    QTest::mousePress(&panel, Qt::RightButton, {}, CUTOFF_AT);
    EXPECT_EQ(title, "Param:'05:Cutoff' (Range from 0 to 127)");
    EXPECT_EQ(ember().parameterValue(CUTOFF), 0);
}

// The window stays above the main window, Ctrl+Z and Ctrl+Y reach the song's history, Esc closes it.
TEST_F(FrameMachineTest, UndoRedoAndEscFromInsideTheWindow) {
    CFrameMachine* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    EXPECT_EQ(window->parentWidget(), frame.get());
    window->activateWindow();
    // Qt gives shortcuts to the active window only, so the key presses below would be lost without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ember().setParameter(CUTOFF, 0);
    KnobPanelWidget& panel = window->panel();
    QTest::mousePress(&panel, Qt::LeftButton, {}, CUTOFF_AT);
    QTest::mouseMove(&panel, CUTOFF_AT - QPoint(0, 63));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, CUTOFF_AT - QPoint(0, 63));
    ASSERT_EQ(ember().parameterValue(CUTOFF), 127);

    // The keys go to the panel, not the window, as they do when the panel has the focus. One undo
    // takes the drag from 127 back to 0.
    QTest::keyClick(&panel, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ember().parameterValue(CUTOFF), 0);
    QTest::keyClick(&panel, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ember().parameterValue(CUTOFF), 127);
    QTest::keyClick(&panel, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame->tools().parameterWindows().isOpen(slot));
}

// The 18 parameters fill cells 0 to 17, so the last column holds only 16 and 17, and its rows 2
// and 3 are empty.
TEST_F(FrameMachineTest, RightClickOnAnEmptyCellOpensNothing) {
    CFrameMachine* window = open();
    ASSERT_NE(window, nullptr);
    // Cell 19 (column 4, row 3) holds no parameter: a "New Value" dialog would run with no answer
    // waiting for it, and fail the test.
    QTest::mousePress(&window->panel(), Qt::RightButton, {}, QPoint(4 * 134 + 50, 3 * 28 + 10));
    // Gives a dialog that was merely queued by the click the chance to appear within this test.
    QApplication::processEvents();
}

TEST_F(FrameMachineTest, ResetRandomAboutCommandAndPresets) {
    CFrameMachine* window = open();
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto values = [&] {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < 18; ++i) v.push_back(ember().parameterValue(i));
        return v;
    };
    // Taken before anything has changed the new machine, so these are the values that a reset must
    // bring back.
    const std::vector<int32_t> defaults = values();
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
    // One differing value out of the 18 is enough to pass.
    EXPECT_NE(values(), defaults);
    for (int32_t i = 0; i < 18; ++i) {
        EXPECT_GE(ember().parameterValue(i), ember().description().parameters[i].minValue);
        EXPECT_LE(ember().parameterValue(i), ember().description().parameters[i].maxValue);
    }
    window->resetAction()->trigger();
    EXPECT_EQ(values(), defaults);

    QString caption, text;
    {
        // The inner block ends this answer before the next one for a message box is set up.
        test::DialogAnswer<QMessageBox> about([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            box->accept();
        });
        window->aboutAction()->trigger();
    }
    EXPECT_EQ(caption, "About Ember Synth");
    EXPECT_EQ(text, "Machine coded by Vantor");

    // The plug-in's own command shows its box over the window.
    QWidget* boxOwner = nullptr;
    {
        test::DialogAnswer<QMessageBox> command([&](QMessageBox* box) {
            caption = box->windowTitle();
            // The parent is noted while the box is open; afterwards only the pointer is compared.
            boxOwner = box->parentWidget();
            box->accept();
        });
        window->commandAction()->trigger();
    }
    EXPECT_EQ(caption, "About Ember");
    EXPECT_EQ(boxOwner, window);

    // The preset dialog opens over the window and closes without touching the machine.
    QWidget* owner = nullptr;
    test::DialogAnswer<CPresetDialog> presets([&](CPresetDialog* d) {
        owner = d->parentWidget();
        d->closeButton().click();
    });
    window->presetsAction()->trigger();
    EXPECT_EQ(owner, window);
    EXPECT_EQ(values(), defaults);
}

TEST_F(FrameMachineTest, TweaksFromThePatternRepaintOpenWindows) {
    CFrameMachine* window = open();
    ASSERT_NE(window, nullptr);
    PatternEntry tweak;
    tweak.note = NOTE_TWEAK;
    // In a tweak the instrument field carries the parameter's index and the parameter field its
    // new value, here 9.
    tweak.instrument = CUTOFF;
    tweak.parameter = 9;
    // The machine is ticked directly, without the player. It leaves a flag in the song, and the
    // next periodic update clears that flag and refreshes the open window.
    ember().Tick(0, tweak);
    EXPECT_TRUE(studio.song().tweakRepaint);
    frame->playback().periodicUpdate();
    EXPECT_FALSE(studio.song().tweakRepaint);
    EXPECT_EQ(window->model().panel().cell(CUTOFF).valueText, ember().valueText(CUTOFF, 9));
}

// Plays a test generator from a knob panel's keys.
TEST(KnobPanelKeys, AHeldKeyPlaysOneNoteAndItsReleaseSendsOff) {
    test::SongFixture f;
    const int32_t slot = f.addGenerator();
    // The generator records the ticks it gets; it is reached through KeyboardPlay, which is given
    // its slot.
    auto& machine = f.at<test::TestGenerator>(slot);
    f.song->octave = 3;
    // Nothing to turn: a panel with no parameters still plays.
    class NoParameters final : public ParameterSource {
    public:
        int32_t machineSlot() const override { return 0; }
        int32_t parameterCount() const override { return 0; }
        int32_t minValue(int32_t) const override { return 0; }
        int32_t maxValue(int32_t) const override { return 0; }
        int32_t value(int32_t) const override { return 0; }
        std::string name(int32_t) const override { return {}; }
        std::string valueText(int32_t, int32_t) const override { return {}; }
        bool canReset() const override { return false; }
        int32_t defaultValue(int32_t) const override { return 0; }
        void setValue(int32_t, int32_t) override {}
        void setRandom(int32_t, int32_t) override {}
    } source;
    ParameterEdits edits;
    KnobPanel panel(source, edits, 1);
    KeyboardPlay play(*f.song, slot);
    KnobPanelWidget widget(panel);
    widget.setKeyboardPlay(&play, nullptr);

    // X keycode 24 is Q; presses and releases as a held key gives them.
    const auto send = [&](QEvent::Type type, bool repeat) {
        // Built by hand because the test needs the native key code, 24, and the auto-repeat mark
        // in the last argument.
        QKeyEvent e(type, Qt::Key_Q, Qt::NoModifier, 24, 'q', 0, "q", repeat);
        QApplication::sendEvent(&widget, &e);
    };
    send(QEvent::KeyPress, false);
    // A held key arrives as pairs of release and press marked as repeats. These eight events must
    // play nothing, which leaves two ticks: the first press and the final release.
    for (int i = 0; i < 4; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    ASSERT_EQ(machine.ticks.size(), 2u);
    // Octave 3 gives 3 * 12 = 36, and Q lies 12 semitones above the octave's first note: 48.
    EXPECT_EQ(machine.ticks[0].second.note, 12 + 36);
    EXPECT_EQ(machine.ticks[1].first, 0);
    EXPECT_EQ(machine.ticks[1].second.note, NOTE_OFF);

    // The keypad's asterisk raises the song's octave by one, from 3 to 4, even on a panel without
    // parameters.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Asterisk, Qt::KeypadModifier, 63, 0, 0, "*");
    QApplication::sendEvent(&widget, &up);
    EXPECT_EQ(f.song->octave, 4);
}

} // namespace
} // namespace vantor
