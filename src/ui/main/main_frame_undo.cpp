// The main window's Undo and Redo: the Edit menu's items and what the window shows anew after one.
#include <QAction>

#include "editor/pattern/pattern_editor.h"
#include "editor/main_commands.h"
#include "editor/main_window/selectors.h"
#include "engine/song/song.h"
#include "ui/editor_view.h"
#include "ui/main/main_frame.h"
#include "ui/main/selector_bar.h"
#include "ui/pattern/pattern_command_actions.h"

namespace vantor {

void CMainFrame::connectHistory() {
    connect(action(ID_EDIT_UNDO), &QAction::triggered, this, [this] { history_.undo(); });
    connect(action(ID_EDIT_REDO), &QAction::triggered, this, [this] { history_.redo(); });
    // setShortcuts() replaces whatever key the action had, so Ctrl+Y and Ctrl+Shift+Z both redo.
    // Parameter windows copy this list when they open, so it must be set before the first of them.
    action(ID_EDIT_REDO)->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    history_.addObserver([this](uint32_t refresh) { historyChanged(refresh); });
    // Gives the items their first texts and enable state; later ones come through the observer
    // above.
    showUndoCommands();
}

void CMainFrame::showUndoCommands() {
    QAction* undo = action(ID_EDIT_UNDO);
    undo->setEnabled(history_.canUndo());
    // The ampersand makes the first letter of the history's text the mnemonic, and Qt menus show
    // what follows the tab in the key column.
    undo->setText(QStringLiteral("&") + QString::fromStdString(history_.undoText()) + QStringLiteral("\tCtrl+Z"));
    QAction* redo = action(ID_EDIT_REDO);
    redo->setEnabled(history_.canRedo());
    redo->setText(QStringLiteral("&") + QString::fromStdString(history_.redoText()) + QStringLiteral("\tCtrl+Y"));
    view_->patternCommands().refresh();
}

// The refresh bits are tested one by one, so a step can carry several. The Undo and Redo items are
// updated on each call, even one with nothing else to show, which is why they come before the
// early return.
void CMainFrame::historyChanged(uint32_t refresh) {
    showUndoCommands();
    if (refresh == UNDO_REFRESH_NOTHING) return;
    if (refresh & (UNDO_REFRESH_SEQUENCE | UNDO_REFRESH_PATTERN)) {
        refillSequenceList();
        refreshSequencer(false);
    }
    if (refresh & UNDO_REFRESH_TEMPO) refreshTempo();
    if (refresh & UNDO_REFRESH_SONG) selectorBar_->showTracksItem(tracksItem(context_.song));
    if (refresh & UNDO_REFRESH_MACHINES) {
        // A machine the step took out of the song keeps no window.
        for (int32_t slot = 0; slot < MAX_MACHINES; ++slot)
            if (!context_.song.isActive(slot) && parameterWindows_.isOpen(slot)) parameterWindows_.close(slot);
        machinesChanged();
    }
    if (refresh & UNDO_REFRESH_INSTRUMENTS) {
        refillInstrumentSelector();
        refreshInstrumentEditors();
    }
    redrawView(RedrawKind::Full);
}

} // namespace vantor
