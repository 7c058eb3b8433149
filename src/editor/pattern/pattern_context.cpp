/*
 * Gives the pattern editor a bounded view of the song: stored positions, lengths and counts are
 * forced into range on every read, so callers can index with the results.
 */
#include "editor/pattern/pattern_context.h"

#include <algorithm>
#include <mutex>

#include "config/configuration.h"
#include "editor/undo/undo_step.h"
#include "engine/song/song.h"

namespace vantor {

PatternContext::PatternContext(Song& song, Player& player, Configuration& configuration)
    : song_(song), player_(player), configuration_(configuration) {}

int32_t PatternContext::currentPattern() const {
    const int32_t position = std::clamp<int32_t>(song_.editPosition, 0, MAX_SEQUENCE - 1);
    return std::min<int32_t>(song_.playOrder[position], MAX_PATTERNS - 1);
}

int32_t PatternContext::patternLength() const {
    return std::clamp(song_.patternLines[currentPattern()], 1, MAX_LINES);
}

int32_t PatternContext::tracks() const { return std::clamp<int32_t>(song_.tracks, MIN_TRACKS, MAX_TRACKS); }

bool PatternContext::wrapAround() const { return configuration_.wrapAround; }

// The limits are those of the storage, not the pattern's length or the song's track count, so
// cells beyond either can be reached.
PatternEntry& PatternContext::cell(int32_t line, int32_t track) const {
    return song_.cell(currentPattern(), std::clamp(line, 0, MAX_LINES - 1), std::clamp(track, 0, MAX_TRACKS - 1));
}

void PatternContext::rewritePattern(const char* name, const std::function<void(PatternRows)>& rewrite) const {
    const int32_t pattern = currentPattern();
    UndoStep step(history_, name);
    step.record<CellsChange>(song_, pattern, CellRect{0, MAX_LINES - 1, 0, MAX_TRACKS - 1}, &song_.songLock);
    // Declared after the step, the guard is destroyed first, so songLock is free again when the
    // step closes.
    std::lock_guard guard(song_.songLock);
    rewrite({&song_.cell(pattern, 0, 0)});
}

} // namespace vantor
