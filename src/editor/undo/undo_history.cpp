/*
 * Gathers the changes made between begin and end into named steps and moves back and forth through
 * them. steps_ runs from oldest to newest, and position_ separates the steps now in effect from
 * those that can be redone. A finished step goes from end to push, which discards the redoable
 * steps, merges or appends the new one and trims to the byte budget. Comparing step ids with
 * savedId_ tells whether the song differs from its saved state.
 */
#include "editor/undo/undo_history.h"

#include <algorithm>

#include "engine/system/song_mutex.h"

namespace vantor {

UndoHistory::UndoHistory(size_t byteBudget) : byteBudget_(byteBudget) {}

void UndoHistory::begin(std::string name, uint64_t mergeKey) {
    // Edits reported while undo or redo writes to the song must not become steps themselves.
    if (applying_) return;
    // Nested calls only raise the depth: the outermost begin names the step and its matching end
    // closes it.
    if (depth_++ > 0) return;
    open_ = Step{};
    open_.name = std::move(name);
    open_.mergeKey = mergeKey;
}

void UndoHistory::record(std::unique_ptr<Change> change) {
    if (recording() && change) open_.changes.push_back(std::move(change));
}

void UndoHistory::end() {
    if (applying_ || depth_ == 0 || --depth_ > 0) return;
    Step step = std::move(open_);
    open_ = Step{};
    // Captures each change now that the edit is over and drops those that altered nothing. If none
    // is left, the return below comes before push, so the redoable steps survive.
    std::erase_if(step.changes, [](const std::unique_ptr<Change>& c) { return !c->capture(); });
    if (step.changes.empty()) return;
    step.bytes = stepBytes(step);
    push(std::move(step));
}

size_t UndoHistory::stepBytes(const Step& step) {
    size_t bytes = sizeof(Step) + step.name.capacity() + step.changes.capacity() * sizeof(step.changes[0]);
    for (const auto& c : step.changes) bytes += c->bytes();
    return bytes;
}

void UndoHistory::push(Step step) {
    // What could be redone is gone.
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    if (!mergeIntoTop(step)) {
        step.id = nextId_++;
        bytes_ += step.bytes;
        steps_.push_back(std::move(step));
        position_ = steps_.size();
    }
    dropOldest();
    notify(UNDO_REFRESH_NOTHING);
}

bool UndoHistory::mergeIntoTop(Step& step) {
    if (step.mergeKey == 0 || steps_.empty()) return false;
    Step& top = steps_.back();
    // Merging into the saved step would alter its content under the same id, and the song would
    // still count as saved.
    if (top.sealed || top.mergeKey != step.mergeKey || top.id == savedId_) return false;
    for (auto& later : step.changes) {
        // Searches from the newest change back, so a later state joins the latest record of its
        // piece; a change that none absorbs is appended.
        const auto same = std::find_if(top.changes.rbegin(), top.changes.rend(),
                                       [&](const std::unique_ptr<Change>& c) { return c->absorb(*later); });
        if (same == top.changes.rend()) top.changes.push_back(std::move(later));
    }
    bytes_ -= top.bytes;
    top.bytes = stepBytes(top);
    bytes_ += top.bytes;
    return true;
}

void UndoHistory::dropOldest() {
    // Stops at one step in effect, so the latest edit can be undone even if it alone exceeds the
    // budget.
    while (bytes_ > byteBudget_ && position_ > 1) {
        bytes_ -= steps_.front().bytes;
        baseId_ = steps_.front().id;
        steps_.pop_front();
        --position_;
    }
}

void UndoHistory::seal() {
    if (!steps_.empty()) steps_.back().sealed = true;
}

std::string UndoHistory::undoName() const { return canUndo() ? steps_[position_ - 1].name : std::string(); }
std::string UndoHistory::redoName() const { return canRedo() ? steps_[position_].name : std::string(); }

std::string UndoHistory::undoText() const { return canUndo() ? "Undo " + undoName() : "Undo"; }
std::string UndoHistory::redoText() const { return canRedo() ? "Redo " + redoName() : "Redo"; }

uint32_t UndoHistory::write(Step& step, bool forward) {
    applying_ = true;
    uint32_t refresh = UNDO_REFRESH_NOTHING;
    // A run of changes made under one lock is written under one hold of it.
    SongMutex* held = nullptr;
    const auto writeOne = [&](Change& c) {
        // Changes with locks A, A, none, B take A once, release it before the plain write, then
        // take B.
        if (c.lock() != held) {
            if (held) held->unlock();
            held = c.lock();
            if (held) held->lock();
        }
        if (forward)
            c.apply();
        else
            c.revert();
        refresh |= c.refresh();
    };
    if (forward) {
        for (auto& c : step.changes) writeOne(*c);
    } else {
        // Backwards, so that when two changes cover the same piece the oldest state is written
        // last.
        for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c) writeOne(**c);
    }
    if (held) held->unlock();
    applying_ = false;
    // Later edits start a new step instead of merging into one that was undone or redone.
    step.sealed = true;
    return refresh;
}

uint32_t UndoHistory::undo() {
    if (!canUndo() || depth_ > 0) return UNDO_REFRESH_NOTHING;
    // With three steps in effect this reverts steps_[2] and leaves position_ at 2, the index redo
    // applies next.
    const uint32_t refresh = write(steps_[--position_], false);
    notify(refresh);
    return refresh;
}

uint32_t UndoHistory::redo() {
    if (!canRedo() || depth_ > 0) return UNDO_REFRESH_NOTHING;
    const uint32_t refresh = write(steps_[position_++], true);
    notify(refresh);
    return refresh;
}

bool UndoHistory::modified() const { return unrecorded_ || currentId() != savedId_; }

void UndoHistory::markSaved() {
    savedId_ = currentId();
    unrecorded_ = false;
    notify(UNDO_REFRESH_NOTHING);
}

void UndoHistory::noteUnrecordedChange() {
    if (unrecorded_) return;
    unrecorded_ = true;
    notify(UNDO_REFRESH_NOTHING);
}

void UndoHistory::clear() {
    steps_.clear();
    position_ = 0;
    bytes_ = 0;
    // A fresh id, so the new starting point cannot be mistaken for an earlier step.
    baseId_ = savedId_ = nextId_++;
    unrecorded_ = false;
    notify(UNDO_REFRESH_NOTHING);
}

void UndoHistory::setByteBudget(size_t budget) {
    byteBudget_ = budget;
    dropOldest();
}

void UndoHistory::notify(uint32_t refresh) {
    for (const Observer& o : observers_) o(refresh);
}

} // namespace vantor
