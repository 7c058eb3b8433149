/*
 * Sends presses, drags and menu requests to the pattern editor at fixed pixel positions and checks
 * the cursor, block, mute state, menu or dialog that results. The points follow from the grid's
 * layout: tracks start at x 44 and are 111 pixels wide, lines start at y 37 and are 13 high. A
 * change to that layout has to be made in these numbers too.
 */
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "editor/pattern/pattern_commands.h"
#include "ui/pattern/editor_view_fixture.h"
#include "ui/pattern/pattern_properties_dlg.h"

using namespace vantor;
using vantor::test::EditorViewTest;

namespace {
// The client point of a track column's offset o on grid row r.
QPoint gridPoint(int column, int offset, int row) { return QPoint(44 + 111 * column + offset, 37 + 13 * row + 6); }
} // namespace

TEST_F(EditorViewTest, PressesPlaceTheCursorOnCellAndColumn) {
    click(gridPoint(1, 30, 2));  // instrument high digit
    EXPECT_EQ(song().cursorTrack, 1);
    EXPECT_EQ(editor().cursor().line(), 2);
    EXPECT_EQ(editor().cursor().column(), 1);
    click(gridPoint(2, 105, 4));
    EXPECT_EQ(song().cursorTrack, 2);
    EXPECT_EQ(editor().cursor().column(), 8);
    // A click presses and releases at one point, so it must not leave a block behind.
    EXPECT_FALSE(editor().selection().selected());
}

TEST_F(EditorViewTest, DragSelectsABlockAndLeavesTheCursor) {
    const QPoint from = gridPoint(0, 5, 1), to = gridPoint(2, 5, 4);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, from + QPoint(1, 1), Qt::NoButton, Qt::LeftButton);  // within a pixel: ignored
    EXPECT_FALSE(editor().selection().selected());
    mouse(QEvent::MouseMove, gridPoint(1, 5, 2), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(editor().selection().selected());
    EXPECT_EQ(editor().selection().startTrack(), 0);
    EXPECT_EQ(editor().selection().endTrack(), 2);
    EXPECT_EQ(editor().selection().startLine(), 1);
    EXPECT_EQ(editor().selection().endLine(), 4);
    EXPECT_EQ(editor().cursor().line(), 0);
    EXPECT_EQ(song().cursorTrack, 0);
}

TEST_F(EditorViewTest, HeaderButtonsToggleMuteAndSolo) {
    // Both points lie in track 1, at x 215 and 245; y 25 is above the grid's first line at 37, so
    // they hit the header.
    const QPoint mute(44 + 111 + 60, 25), solo(44 + 111 + 90, 25);
    click(mute);
    EXPECT_TRUE(song().trackMuted[1]);
    click(mute);
    EXPECT_FALSE(song().trackMuted[1]);
    click(solo);
    EXPECT_EQ(song().soloTrack, 1);
    // Solo works through the mute flags: the other tracks are muted while it is on, and the second
    // click frees them and sets soloTrack back to -1.
    EXPECT_TRUE(song().trackMuted[0]);
    EXPECT_FALSE(song().trackMuted[1]);
    click(solo);
    EXPECT_EQ(song().soloTrack, -1);
    EXPECT_FALSE(song().trackMuted[0]);
    click(QPoint(44 + 111 + 20, 25));  // the header's label: nothing
    EXPECT_FALSE(song().trackMuted[1]);
}

TEST_F(EditorViewTest, RightPressMovesTheCursorAndOpensTheContextMenu) {
    // No release is sent: the press alone has to move the cursor and open the menu, and it must
    // return with the menu still open for the checks below.
    mouse(QEvent::MouseButtonPress, gridPoint(1, 2, 3), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(song().cursorTrack, 1);
    EXPECT_EQ(editor().cursor().line(), 3);
    QMenu* menu = view->contextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    int enabled = 0;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QString("-") : action->text());
        // Separators are left out of the count because a separator is an enabled action by
        // default.
        enabled += action->isEnabled() && !action->isSeparator();
    }
    // Joined into one string, the comparison covers the texts, their order and the grouping by
    // separators together.
    EXPECT_EQ(texts.join("|"),
              "&Undo \tCTRL+Z|&Redo \tCTRL+Y|-|&Cut \tCTRL+X|C&opy \tCTRL+C|&Paste \tCTRL+V|&Mix Paste\tCTRL+M|-|"
              "&Interpolate Effect\tCTRL+I|Change &Generator \tCTRL+G|Change I&nstrument \tCTRL+T|-|"
              "Transpose +1 \tCTRL+Q|Transpose-1 \tCTRL+A|Transpose +12 \tCTRL+SHIFT+Q|Transpose -12\tCTRL+SHIFT+A|-|"
              "Pattern Properties \tCTRL+ENTER");
    EXPECT_EQ(enabled, 1);  // only the properties without a block or a clipboard
    // Opened 100 pixels right of the pointer.
    EXPECT_EQ(menu->pos(), view->mapToGlobal(gridPoint(1, 2, 3) + QPoint(100, 0)));
    menu->close();
}

TEST_F(EditorViewTest, MenuKeyOpensTheContextMenuAtTheCursor) {
    editor().cursor().setLine(2);
    song().cursorTrack = 1;
    // The cursor was moved in the model directly, so the view is told and painted before the menu
    // has to find its place.
    view->requestRedraw(RedrawKind::Edit);
    view->repaint();
    // The event carries the view's corner as its position, so a menu placed by the event instead
    // of the cursor would fail the check below.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), view->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(view.get(), &event);
    QMenu* menu = view->contextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pos(), view->mapToGlobal(QPoint(44 + 111, 37 + 13 * 2 + 12)));  // under the cursor
    menu->close();
    EXPECT_EQ(song().cursorTrack, 1);  // the cursor stays where it was
}

TEST_F(EditorViewTest, PatternPropertiesDialogResizesAndRenamesOnOkOnly) {
    const auto answer = [](bool ok, const char* name, int lines) {
        // The dialog is modal and holds up the code that opens it, so the answer is queued
        // beforehand and runs from the dialog's own event loop. Calling `answer` after the opening
        // would be too late.
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<CPatternPropertiesDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Pattern Properties");
            EXPECT_EQ(dialog->nameEdit()->maxLength(), 30);
            dialog->nameEdit()->setText(name);
            dialog->linesEdit()->setValue(lines);
            ok ? dialog->accept() : dialog->reject();
        });
    };
    const int32_t pattern = editor().currentPattern();
    answer(true, "Verse", 24);
    QTest::keyClick(view.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(song().patternLines[pattern], 24);
    EXPECT_STREQ(song().patternName[pattern], "Verse");
    answer(false, "Never", 7);
    // Opens the dialog by its command instead of the key; the rejected name and the 7 lines must
    // leave the pattern as it was.
    editor().runCommand(ID_PATTERN_PROPERTIES);
    EXPECT_EQ(song().patternLines[pattern], 24);
    EXPECT_STREQ(song().patternName[pattern], "Verse");
    // The next opening shows the confirmed values, the name selected for typing over.
    CPatternPropertiesDlg again(editor().operations().patternProperties());
    EXPECT_EQ(again.nameEdit()->text(), "Verse");
    EXPECT_EQ(again.nameEdit()->selectedText(), "Verse");
    EXPECT_EQ(again.linesEdit()->value(), 24);
    EXPECT_FALSE(again.adaptBox()->isChecked());
}
