#pragma once
#include <memory>
#include <string>
#include <utility>

#include "editor/undo/bytes_change.h"
#include "editor/undo/cells_change.h"
#include "editor/undo/field_change.h"
#include "editor/undo/undo_history.h"

namespace vantor {

// One user action being recorded: opens a step in the history for its scope. Record every piece
// the action will change before changing it; the step closes (and takes the states after) when
// this goes. With no history (a model used without one) it records nothing.
class UndoStep {
public:
    UndoStep(UndoHistory* history, std::string name, uint64_t mergeKey = 0) : history_(history) {
        if (history_) history_->begin(std::move(name), mergeKey);
    }
    UndoStep(UndoHistory& history, std::string name, uint64_t mergeKey = 0)
        : UndoStep(&history, std::move(name), mergeKey) {}
    ~UndoStep() {
        if (history_) history_->end();
    }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

    // A change of kind C made from these arguments, e.g. record<CellsChange>(song, pattern, rect,
    // &song.songLock); nothing is read while the history does not record.
    template <typename C, typename... Args>
    void record(Args&&... args) {
        if (history_ && history_->recording()) history_->record(std::make_unique<C>(std::forward<Args>(args)...));
    }
    // A field by value: record(song.bpm, UNDO_REFRESH_TEMPO).
    template <typename Field>
    void field(Field& value, uint32_t refresh, SongMutex* lock = nullptr) {
        record<FieldChange<Field>>(value, refresh, lock);
    }

private:
    UndoHistory* history_;
};

} // namespace vantor
