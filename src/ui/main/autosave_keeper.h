#pragma once
#include <functional>
#include <optional>
#include <string>

#include "editor/autosave/autosave.h"
#include "editor/autosave/autosave_store.h"
#include "editor/main_window/main_window_context.h"

namespace vantor {

class SongCommands;
class UndoHistory;

// The main window's part in keeping unsaved changes: the title's mark, the autosave copy, and the
// recovery of a copy an earlier run left. User-interface thread.
class AutosaveKeeper final {
public:
    AutosaveKeeper(const StudioContext& context, UndoHistory& history);

    // The title is shown anew (by `showTitle`) whenever the unsaved-changes mark turns on or off.
    void markTitle(std::function<void()> showTitle);
    // The periodic update's part: the copy is written when it is due. Returns the failure's text
    // when writing it failed.
    std::optional<std::string> keepChangesSafe();
    // At start-up: a song an earlier run left unsaved is offered; true when it was recovered.
    bool offerRecovery(SongCommands& commands);
    Autosave& autosave() { return autosave_; }

private:
    const StudioContext& context_;
    UndoHistory& history_;
    AutosaveStore store_;
    Autosave autosave_;
    bool titleMarked_ = false;
};

} // namespace vantor
