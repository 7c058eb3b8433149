#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/system/song_mutex.h"

namespace vantor {

// What must be shown anew after a step was undone or redone (bit flags).
enum UndoRefresh : uint32_t {
    UNDO_REFRESH_NOTHING = 0,
    UNDO_REFRESH_PATTERN = 1,      // pattern cells, lengths or names
    UNDO_REFRESH_SEQUENCE = 2,     // the play order, its length
    UNDO_REFRESH_TEMPO = 4,        // tempo and ticks per beat
    UNDO_REFRESH_SONG = 8,         // title, author, comments, tracks
    UNDO_REFRESH_MACHINES = 16,    // machines, wires and their parameters
    UNDO_REFRESH_INSTRUMENTS = 32, // instruments, layers and waves
};

// One piece of the song an edit changed, stored as its state before and after the edit. A change is
// made before the edit (taking the state before) and captured after it (taking the state after).
// `lock` is the mutex the edit held while it wrote (the song's lock, or null for a plain write):
// undo and redo write under the same lock.
class Change {
public:
    explicit Change(SongMutex* lock, uint32_t refresh) : lock_(lock), refresh_(refresh) {}
    virtual ~Change() = default;
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // Takes the state after the edit; false when the edit left the piece as it was.
    virtual bool capture() = 0;
    // Writes the state before (revert) or after (apply) back.
    virtual void revert() = 0;
    virtual void apply() = 0;
    // The memory the change holds, itself included.
    virtual size_t bytes() const = 0;
    // A later change of the same piece joins this one (this keeps its before and takes the later
    // after); false when the later change is of another piece.
    virtual bool absorb(Change& later) {
        (void)later;
        return false;
    }

    SongMutex* lock() const { return lock_; }
    uint32_t refresh() const { return refresh_; }

private:
    SongMutex* lock_;
    uint32_t refresh_;
};

} // namespace vantor
