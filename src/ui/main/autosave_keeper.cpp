/*
 * Connects the undo history to the title's mark, and runs the periodic autosave and the start-up
 * recovery on one shared store. `autosave_` is built on `store_`, so the store must stay declared
 * before it.
 */
#include "ui/main/autosave_keeper.h"

#include <QApplication>

#include "editor/autosave/recovery.h"
#include "editor/song/song_commands.h"
#include "editor/undo/undo_history.h"

namespace vantor {

AutosaveKeeper::AutosaveKeeper(const StudioContext& context, UndoHistory& history)
    : context_(context),
      history_(history),
      store_(context.autosaveDirectory),
      autosave_(context.song, history, context.configuration, store_) {}

void AutosaveKeeper::markTitle(std::function<void()> showTitle) {
    history_.addObserver([this, showTitle = std::move(showTitle)](uint32_t) {
        // Observers hear of further edits too; just a flip of the modified state passes, so ten
        // edits after a save redraw the title once.
        if (history_.modified() == titleMarked_) return;
        titleMarked_ = history_.modified();
        showTitle();
    });
}

std::optional<std::string> AutosaveKeeper::keepChangesSafe() {
    const bool modalOpen = QApplication::activeModalWidget() != nullptr;
    if (autosave_.tick(Autosave::Clock::now(), modalOpen) == Autosave::Outcome::Failed) return autosave_.failureText();
    return std::nullopt;
}

bool AutosaveKeeper::offerRecovery(SongCommands& commands) {
    const bool recovered = vantor::offerRecovery(store_, context_.messages,
                                                 [&commands](const std::string& path, const AutosaveInfo& info) {
                                                     return commands.recoverSong(path, info);
                                                 });
    // The autosave is told only once the song has really been recovered; a declined or failed
    // offer leaves it alone.
    if (recovered) autosave_.adopted();
    return recovered;
}

} // namespace vantor
