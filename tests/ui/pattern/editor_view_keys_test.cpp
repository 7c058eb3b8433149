#include <QAction>
#include <QTest>
#include <memory>

#include "editor/pattern/pattern_commands.h"
#include "editor/virtual_keys.h"
#include "ui/pattern/pattern_command_actions.h"
#include "ui/pattern/editor_view_fixture.h"
#include "support/test_song.h"

using namespace vantor;
using vantor::test::EditorViewTest;

TEST_F(EditorViewTest, TypedKeysEnterNotesUnderEachLayout) {
    // The key left of X as each layout labels it: Z (US), W (AZERTY), Y (QWERTZ), all note C.
    const struct { int mode; Qt::Key key; quint32 scan; } layouts[] = {
        {0, Qt::Key_Z, 52}, {1, Qt::Key_W, 52}, {2, Qt::Key_Y, 52}};
    for (const auto& l : layouts) {
        configuration().keyboardMode = l.mode;
        editor().cursor().setLine(0);
        press(l.key, l.scan);
        EXPECT_EQ(cell(0, 0).note, 48) << l.mode;  // octave 4
        EXPECT_EQ(editor().cursor().line(), 1);
    }
    // AZERTY's ';' (where US has ',') is the octave's upper C.
    configuration().keyboardMode = 1;
    press(Qt::Key_Semicolon, 59);
    EXPECT_EQ(cell(1, 0).note, 60);
    // The number row by position: the French '&' key is the note-off.
    press(Qt::Key_Ampersand, 10);
    EXPECT_EQ(cell(2, 0).note, NOTE_OFF);
}

TEST_F(EditorViewTest, HexDigitsMovementAndTabReachTheModel) {
    QTest::keyClick(view.get(), Qt::Key_Right);  // instrument high digit
    QTest::keyClick(view.get(), Qt::Key_Right);  // low digit
    QTest::keyClick(view.get(), Qt::Key_D);
    EXPECT_EQ(cell(0, 0).instrument, 0x0D);
    EXPECT_EQ(editor().cursor().line(), 1);
    QTest::keyClick(view.get(), Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(cell(1, 0).instrument, 0x05);
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(song().cursorTrack, 1);
    QTest::keyClick(view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(song().cursorTrack, 0);
    EXPECT_EQ(view->focusWidget(), view.get());  // Tab never moved the focus away
    QTest::keyClick(view.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(song().octave, 5);
}

TEST_F(EditorViewTest, HeldNoteKeyDoesNotRetriggerButHeldMovementRepeats) {
    press(Qt::Key_Z, 52);
    EXPECT_EQ(editor().cursor().line(), 1);
    press(Qt::Key_Z, 52, Qt::NoModifier, true);  // X's auto-repeat of the held key
    press(Qt::Key_Z, 52, Qt::NoModifier, true);
    EXPECT_EQ(editor().cursor().line(), 1);
    EXPECT_EQ(cell(1, 0).note, NOTE_EMPTY);
    press(Qt::Key_Down, 116, Qt::NoModifier, true);
    press(Qt::Key_Down, 116, Qt::NoModifier, true);
    EXPECT_EQ(editor().cursor().line(), 3);
    press(Qt::Key_Delete, 119);  // Delete repeats too: it only clears
    press(Qt::Key_Delete, 119, Qt::NoModifier, true);
    EXPECT_EQ(editor().cursor().line(), 5);
}

// X's auto-repeat sends a release and a press with one timestamp; a busy Qt may not mark them. The
// release waits for such a press, so a held note neither stops nor writes again; any other press or
// the settling of the release stops the note its key played.
TEST_F(EditorViewTest, AReleaseWaitsForAnAutoRepeatsPressAndThenStopsItsNote) {
    const int32_t slot = song().placeMachine(std::make_unique<test::TestGenerator>(song()), 0, 0);
    song().generatorBus[0] = static_cast<uint8_t>(slot);
    auto& gen = static_cast<test::TestGenerator&>(*song().machine(slot));
    const auto send = [&](QEvent::Type type, quint64 timestamp) {
        QKeyEvent e(type, Qt::Key_Q, Qt::NoModifier, 24, 'q', 0, "q");
        e.setTimestamp(timestamp);
        QApplication::sendEvent(view.get(), &e);
    };
    const auto settle = [&] {
        for (int i = 0; i < 300 && view->releasesPending(); ++i) QTest::qWait(10);
        return !view->releasesPending();
    };
    send(QEvent::KeyPress, 100);
    send(QEvent::KeyRelease, 760);
    send(QEvent::KeyPress, 760);  // the repeat, unmarked
    EXPECT_FALSE(view->releasesPending());
    EXPECT_EQ(editor().cursor().line(), 1);
    EXPECT_EQ(cell(1, 0).note, NOTE_EMPTY);
    send(QEvent::KeyRelease, 900);
    ASSERT_TRUE(settle());
    ASSERT_EQ(gen.ticks.size(), 2u);
    EXPECT_EQ(gen.ticks[1].second.note, NOTE_OFF);

    send(QEvent::KeyPress, 1000);
    send(QEvent::KeyRelease, 1100);
    send(QEvent::KeyPress, 1120);  // let go and struck again: the first note stops, the second plays
    ASSERT_EQ(gen.ticks.size(), 5u);
    EXPECT_EQ(gen.ticks[3].second.note, NOTE_OFF);
    EXPECT_EQ(gen.ticks[4].second.note, 60);
    EXPECT_EQ(editor().cursor().line(), 3);
}

TEST_F(EditorViewTest, AcceleratorsRunTheirCommandsAndNeverReachTheEditor) {
    song().cell(editor().currentPattern(), 0, 0).note = 50;
    QTest::keyClick(view.get(), Qt::Key_B, Qt::ControlModifier);  // block start = end = (0, 0)
    QTest::keyClick(view.get(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(editor().selection().selected());
    QTest::keyClick(view.get(), Qt::Key_Q, Qt::ControlModifier);  // Transpose +1
    EXPECT_EQ(cell(0, 0).note, 51);
    QTest::keyClick(view.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);  // +12
    EXPECT_EQ(cell(0, 0).note, 63);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    editor().cursor().setLine(5);
    QTest::keyClick(view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(5, 0).note, 63);
    EXPECT_EQ(editor().cursor().line(), 5);

    // A disabled command's key does nothing at all, even where the editor has a meaning for it.
    auto blocked = std::make_unique<QAction>("Blocked", view.get());
    blocked->setShortcut(QKeySequence(Qt::Key_Down));
    blocked->setEnabled(false);
    view->addAction(blocked.get());
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(editor().cursor().line(), 5);
    blocked.reset();
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(editor().cursor().line(), 6);
}

// The window's shortcuts are looked up in a table built at a press: it must follow shortcuts given,
// changed and brought into the window after it was built. The actions are disabled, so that Qt
// leaves their keys to the view.
TEST_F(EditorViewTest, ShortcutsChangedAfterAPressAreSeenAtTheNext) {
    const auto down = [this] {
        const int32_t before = editor().cursor().line();
        QTest::keyClick(view.get(), Qt::Key_Down);
        return editor().cursor().line() != before;
    };
    auto* action = new QAction("Later", view.get());
    action->setEnabled(false);
    view->addAction(action);
    ASSERT_TRUE(down());
    action->setShortcut(QKeySequence(Qt::Key_Down));
    EXPECT_FALSE(down()) << "a shortcut given to an action of the window";
    action->setShortcut(QKeySequence(Qt::Key_Up));
    EXPECT_TRUE(down()) << "the action's shortcut changed";

    auto panel = std::make_unique<QWidget>();
    auto* inPanel = new QAction("In panel", panel.get());
    inPanel->setShortcut(QKeySequence(Qt::Key_Down));
    inPanel->setEnabled(false);
    panel->addAction(inPanel);
    EXPECT_TRUE(down()) << "another window's shortcut";
    panel->setParent(view.get());
    EXPECT_FALSE(down()) << "a widget with its shortcut moved into the window";
}

TEST_F(EditorViewTest, CommandActionsFollowTheEnableRules) {
    PatternCommandActions& commands = view->patternCommands();
    EXPECT_FALSE(commands.action(ID_BLOCK_COPY)->isEnabled());
    EXPECT_FALSE(commands.action(ID_BLOCK_PASTE)->isEnabled());
    EXPECT_FALSE(commands.action(ID_PATTERN_UNDO)->isEnabled());
    EXPECT_TRUE(commands.action(ID_PATTERN_PROPERTIES)->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(commands.action(ID_BLOCK_COPY)->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(commands.action(ID_BLOCK_PASTE)->isEnabled());
    view->showMachineView();
    EXPECT_FALSE(commands.action(ID_PATTERN_PROPERTIES)->isEnabled());
}
