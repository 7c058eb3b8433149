#pragma once
#include <cstdint>
#include <functional>

#include "editor/pattern/block_operations.h"
#include "editor/pattern/pattern_editor_listener.h"
#include "editor/redraw_kind.h"
#include "engine/song/pattern_entry.h"

namespace vantor {

class Configuration;
class Player;
class Song;
class UndoHistory;

// What every part of the pattern editor works on: the song and its current pattern, the player,
// the configuration, the window's listener and the undo history. Owned by PatternEditor, which
// sets the listener and the history; user-interface thread only.
class PatternContext {
public:
    PatternContext(Song& song, Player& player, Configuration& configuration);
    PatternContext(const PatternContext&) = delete;
    PatternContext& operator=(const PatternContext&) = delete;

    Song& song() const { return song_; }
    Player& player() const { return player_; }
    Configuration& configuration() const { return configuration_; }

    void setListener(PatternEditorListener* listener) { listener_ = listener ? listener : &defaultListener_; }
    PatternEditorListener& listener() const { return *listener_; }
    void redraw(RedrawKind kind) const { listener_->redraw(kind); }
    // Where the edits are recorded for undo (none: they are not).
    void setHistory(UndoHistory* history) { history_ = history; }
    UndoHistory* history() const { return history_; }

    // The current pattern (`playOrder[editPosition]`), its line count (1..128) and the song's track
    // count (MIN_TRACKS..MAX_TRACKS).
    int32_t currentPattern() const;
    int32_t patternLength() const;
    int32_t tracks() const;
    bool wrapAround() const;
    // A cell of the current pattern, line and track kept inside the storage.
    PatternEntry& cell(int32_t line, int32_t track) const;

    // Rewrites cells of the current pattern under the song lock as one undo step named `name`, so
    // that the player never renders a line half rewritten. The step keeps only the cells that
    // changed.
    void rewritePattern(const char* name, const std::function<void(PatternRows)>& rewrite) const;

private:
    Song& song_;
    Player& player_;
    Configuration& configuration_;
    PatternEditorListener defaultListener_;
    PatternEditorListener* listener_ = &defaultListener_;
    UndoHistory* history_ = nullptr;
};

} // namespace vantor
