#pragma once
// Undo and redo of the song's edits.
//
// The history is a list of steps; a step is one user action under a name ("Paste", "Move
// Machine") and holds the changes it made, each as the before and after of the smallest piece
// that holds it (a rectangle of cells, a field, a serialised piece such as the sequence or an
// instrument), never a copy of the song. An editor records an action like this:
//
//     UndoStep step(history, "Paste");                            // editor/undo/undo_step.h
//     step.record<CellsChange>(song, pattern, rect, &song.songLock);  // before the writes
//     ... write the cells under the song lock as always ...
//                                                                 // the step closes at scope end
//
// Changes take their "before" when recorded and their "after" when the step closes; pieces the
// action left as they were are dropped, and a step without changes is never kept. Generic kinds:
// FieldChange<T> (a field by value), BytesChange (a fixed array, or any piece through a read and a
// write function), CellsChange (pattern cells). Each change names the lock its edit held: undo and
// redo write under exactly that lock, taken once for a run of such changes, so the audio thread
// never sees half a step. Steps opened inside an open step join it.
//
// A step recorded with the merge key of the step on top (typing into one cell, one drag) joins
// that step. A new step clears what could be redone. When the steps hold more than the byte budget
// the oldest go. "Modified since save" follows the position in the history: Save marks it, undoing
// back to that point clears it again. New and Open clear the history; Save keeps it.
// User-interface thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/undo/change.h"

namespace vantor {

// Runs of steps that merge: the kind of run and what it acts on (a cell, a machine) make the key.
// A run ends when another step comes, at a save, at an undo, or when the editor seals it (a
// drag's release).
enum UndoRun : uint16_t { UNDO_RUN_TYPING = 1, UNDO_RUN_DRAG = 2, UNDO_RUN_SLIDER = 3 };
constexpr uint64_t undoMergeKey(UndoRun run, uint64_t target) {
    return (uint64_t{run} << 48) | (target & 0xFFFF'FFFF'FFFFu);
}

class UndoHistory {
public:
    static constexpr size_t DEFAULT_BYTE_BUDGET = size_t{32} << 20;
    // Called after every change of the history with what undo or redo changed (0 otherwise).
    using Observer = std::function<void(uint32_t refresh)>;

    explicit UndoHistory(size_t byteBudget = DEFAULT_BYTE_BUDGET);
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Recording (UndoStep does this). begin opens a step, or joins the one already open; changes go
    // into the open step; end closes it, capturing every change. Ignored while undoing or redoing.
    void begin(std::string name, uint64_t mergeKey = 0);
    void record(std::unique_ptr<Change> change);
    void end();
    bool recording() const { return depth_ > 0 && !applying_; }

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    // The step's name ("Paste"), empty when there is none.
    std::string undoName() const;
    std::string redoName() const;
    // "Undo Paste" / "Redo Paste", just "Undo" / "Redo" when there is nothing.
    std::string undoText() const;
    std::string redoText() const;
    // Moves one step back or forward; returns what must be shown anew (UndoRefresh flags).
    uint32_t undo();
    uint32_t redo();

    // The "modified since save" mark.
    bool modified() const;
    void markSaved();
    // An edit the history does not hold changed the song: modified until the next save or clear.
    void noteUnrecordedChange();
    // New and Open: nothing to undo or redo, not modified.
    void clear();

    // Memory the steps hold, and the budget beyond which the oldest go.
    size_t bytes() const { return bytes_; }
    size_t byteBudget() const { return byteBudget_; }
    void setByteBudget(size_t budget);
    size_t stepCount() const { return steps_.size(); }
    // Steps that can be undone.
    size_t undoCount() const { return position_; }

    void addObserver(Observer observer) { observers_.push_back(std::move(observer)); }

private:
    struct Step {
        std::string name;
        uint64_t id = 0;
        uint64_t mergeKey = 0;
        bool sealed = false;
        size_t bytes = 0;
        std::vector<std::unique_ptr<Change>> changes;
    };

    static size_t stepBytes(const Step& step);
    void push(Step step);
    bool mergeIntoTop(Step& step);
    void dropOldest();
    uint64_t currentId() const { return position_ > 0 ? steps_[position_ - 1].id : baseId_; }
    uint32_t write(Step& step, bool forward);
    void notify(uint32_t refresh);

    std::deque<Step> steps_;
    size_t position_ = 0;  // steps_[0..position_) are done; the rest can be redone
    size_t bytes_ = 0;
    size_t byteBudget_;
    uint64_t nextId_ = 1;
    uint64_t baseId_ = 0;   // the state below the oldest kept step
    uint64_t savedId_ = 0;  // the state last saved (or cleared)
    bool unrecorded_ = false;
    int depth_ = 0;
    bool applying_ = false;
    Step open_;
    std::vector<Observer> observers_;
};

} // namespace vantor
