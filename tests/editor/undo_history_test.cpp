/*
 * Tests the undo history by itself, on plain values and on pattern cells. An UndoStep is opened,
 * told which data is about to change, and closed at the end of its scope, when the history keeps
 * it if something differs. Undo and redo then write the stored states back and return flags for
 * what has to be redrawn. The tests follow the rules around this: nesting, merging by key, the
 * saved mark, the byte budget and writing under a lock.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <mutex>
#include <thread>

#include "editor/undo/undo_step.h"
#include "engine/song/song.h"
#include "support/test_song.h"

namespace vantor {
namespace {

struct Fields {
    int32_t a = 0;
    int32_t b = 0;
    std::array<uint8_t, 8> bytes{};
};

// Makes one complete step. The field has to be named before the assignment, since its old value is
// taken then; the step closes when the function returns, after the new value is in place. Calls
// with key 0 do not merge.
void setA(UndoHistory& history, Fields& f, int32_t value, const char* name = "Set A", uint64_t key = 0) {
    UndoStep step(history, name, key);
    step.field(f.a, UNDO_REFRESH_SONG);
    f.a = value;
}

TEST(UndoHistory, UndoAndRedoWalkTheStepsAndANewEditDropsTheRedoSide) {
    UndoHistory history;
    Fields f;
    setA(history, f, 1);
    {
        UndoStep step(history, "Both");
        step.field(f.a, UNDO_REFRESH_SONG);
        step.field(f.b, UNDO_REFRESH_TEMPO);
        step.record<BytesChange>(f.bytes.data(), f.bytes.size(), UNDO_REFRESH_SEQUENCE);
        f.a = 2;
        f.b = 3;
        f.bytes[5] = 9;
    }
    EXPECT_EQ(history.undoText(), "Undo Both");
    EXPECT_EQ(history.redoText(), "Redo");
    // Undoing a step returns the flags of all its changes combined, so the caller can refresh
    // everything in one go.
    EXPECT_EQ(history.undo(), UNDO_REFRESH_SONG | UNDO_REFRESH_TEMPO | UNDO_REFRESH_SEQUENCE);
    EXPECT_EQ(f.a, 1);
    EXPECT_EQ(f.b, 0);
    EXPECT_EQ(f.bytes[5], 0);
    EXPECT_EQ(history.redoText(), "Redo Both");
    history.undo();
    EXPECT_EQ(f.a, 0);
    EXPECT_FALSE(history.canUndo());
    // With nothing left to undo the call is harmless and asks for no refresh.
    EXPECT_EQ(history.undo(), UNDO_REFRESH_NOTHING);
    history.redo();
    history.redo();
    EXPECT_EQ(f.a, 2);
    EXPECT_EQ(f.b, 3);
    EXPECT_EQ(f.bytes[5], 9);
    EXPECT_FALSE(history.canRedo());

    history.undo();
    setA(history, f, 7, "Other");
    EXPECT_FALSE(history.canRedo());
    // "Both" was undone and then replaced by "Other", which leaves "Set A" and "Other". Undoing
    // "Other" gives back 1, the value from before it.
    EXPECT_EQ(history.stepCount(), 2u);
    history.undo();
    EXPECT_EQ(f.a, 1);
}

TEST(UndoHistory, AnActionThatChangesNothingLeavesNoStepAndNestedStepsJoinTheOuter) {
    UndoHistory history;
    Fields f;
    // The value is 0 already, so the step ends with equal states and is dropped.
    setA(history, f, 0);
    EXPECT_FALSE(history.canUndo());
    {
        UndoStep outer(history, "Outer");
        setA(history, f, 4, "Inner");
        // Destroyed before `outer`, since locals go in reverse order, so it too closes inside the
        // outer step. Its name is lost: the outermost step names the whole.
        UndoStep inner(history, "Inner 2");
        inner.field(f.b, UNDO_REFRESH_SONG);
        f.b = 5;
    }
    EXPECT_EQ(history.stepCount(), 1u);
    EXPECT_EQ(history.undoName(), "Outer");
    history.undo();
    EXPECT_EQ(f.a, 0);
    EXPECT_EQ(f.b, 0);
}

TEST(UndoHistory, StepsWithTheMergeKeyOfTheTopStepJoinItUntilSavedOrUndone) {
    UndoHistory history;
    Fields f;
    setA(history, f, 1, "Typing", 42);
    setA(history, f, 2, "Typing", 42);
    setA(history, f, 3, "Typing", 42);
    EXPECT_EQ(history.stepCount(), 1u);
    setA(history, f, 4, "Typing", 43);  // another cell
    EXPECT_EQ(history.stepCount(), 2u);
    history.undo();
    history.undo();
    // Two undos are enough for four edits: the first takes back 4 to 3, the second takes the
    // merged run from 3 to 0 without stopping at 2 or 1.
    EXPECT_EQ(f.a, 0);
    history.redo();
    EXPECT_EQ(f.a, 3);
    setA(history, f, 5, "Typing", 42);  // the top step was undone and redone: a run ends there
    EXPECT_EQ(history.stepCount(), 2u);
    history.markSaved();
    setA(history, f, 6, "Typing", 42);  // nor does a run cross a save
    EXPECT_EQ(history.stepCount(), 3u);
    history.undo();
    EXPECT_EQ(f.a, 5);
    // This works only because the save ended the run. Had 6 been merged into the step of 5, undo
    // would skip the saved state and the song could not become unmodified again.
    EXPECT_FALSE(history.modified());
}

TEST(UndoHistory, TheModifiedMarkFollowsThePositionOfTheLastSave) {
    UndoHistory history;
    Fields f;
    EXPECT_FALSE(history.modified());
    setA(history, f, 1);
    EXPECT_TRUE(history.modified());
    history.markSaved();
    EXPECT_FALSE(history.modified());
    setA(history, f, 2);
    EXPECT_TRUE(history.modified());
    history.undo();
    EXPECT_FALSE(history.modified());
    history.undo();
    EXPECT_TRUE(history.modified());
    history.redo();
    EXPECT_FALSE(history.modified());
    setA(history, f, 3);  // the saved state's redo side is gone: no way back
    history.undo();
    EXPECT_EQ(f.a, 1);
    EXPECT_FALSE(history.modified());
    // Marks the song as modified although the position is the saved one and no step was added, so
    // undo could not clear the mark here.
    history.noteUnrecordedChange();
    EXPECT_TRUE(history.modified());
    history.clear();
    EXPECT_FALSE(history.modified());
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST(UndoHistory, TheOldestStepsGoBeyondTheBudgetAndTheStateBelowKeepsItsSavedMark) {
    UndoHistory history;
    Fields f;
    setA(history, f, 1);
    // The budget is measured in steps of real size, so the test does not depend on how large a
    // step is on this platform.
    const size_t oneStep = history.bytes();
    history.setByteBudget(3 * oneStep);
    history.markSaved();
    for (int32_t v = 2; v <= 10; ++v) setA(history, f, v);
    // Ten steps were made and the budget holds three, those that set 8, 9 and 10.
    EXPECT_EQ(history.stepCount(), 3u);
    EXPECT_LE(history.bytes(), history.byteBudget());
    while (history.canUndo()) history.undo();
    EXPECT_EQ(f.a, 7);  // the oldest kept step set 8
    // The save was made at value 1, and that position was dropped with the old steps. The lowest
    // state still reachable is 7 and must not be taken for the saved one.
    EXPECT_TRUE(history.modified());

    // A budget smaller than one step still keeps the newest.
    history.setByteBudget(1);
    history.redo();
    setA(history, f, 11);
    EXPECT_EQ(history.stepCount(), 1u);
    history.undo();
    // The redo brought back 8 before 11 was set. Both steps together exceed the budget, so only
    // the newer one stays, and undoing it ends at 8.
    EXPECT_EQ(f.a, 8);
}

TEST(CellsChange, KeepsOnlyTheChangedRectangleAndWritesItBack) {
    test::SongFixture fixture;
    Song& song = *fixture.song;
    UndoHistory history;
    // Each field is non-zero and different, so a field that is not restored shows up.
    const PatternEntry before{12, 1, 2, 3, 4};
    song.cell(3, 10, 5) = before;
    {
        UndoStep step(history, "Paste");
        // The whole area the edit might touch is named here, and only the part that really changed
        // is kept when the step closes.
        step.record<CellsChange>(song, 3, CellRect{0, 127, 0, 31}, &song.songLock);
        song.cell(3, 10, 5).note = 40;
        song.cell(3, 12, 6).command = 7;
    }
    // Three lines of two tracks, before and after: five cells more than a step of one cell.
    UndoHistory oneCell;
    {
        UndoStep step(oneCell, "Paste");
        step.record<CellsChange>(song, 4, CellRect{0, 127, 0, 31}, &song.songLock);
        song.cell(4, 0, 0).note = 1;
    }
    EXPECT_EQ(history.bytes() - oneCell.bytes(), 5 * 2 * sizeof(PatternEntry));
    history.undo();
    EXPECT_EQ(song.cell(3, 10, 5), before);
    EXPECT_EQ(song.cell(3, 12, 6), PatternEntry{});
    history.redo();
    EXPECT_EQ(song.cell(3, 10, 5).note, 40);
    EXPECT_EQ(song.cell(3, 12, 6).command, 7);
    // Inside the kept rectangle but never edited, so it must still be empty after being written
    // back.
    EXPECT_EQ(song.cell(3, 11, 5), PatternEntry{});
}

TEST(UndoHistory, ChangesMadeUnderALockAreWrittenBackUnderIt) {
    UndoHistory history;
    SongMutex lock;
    std::vector<bool> heldWhileWriting;
    int32_t value = 0;
    // Asks from another thread, because a thread that holds the lock itself gets no useful answer:
    // try_lock is undefined there for a plain mutex and succeeds for a recursive one.
    const auto heldElsewhere = [&] {
        bool free = false;
        std::thread([&] {
            free = lock.try_lock();
            if (free) lock.unlock();
        }).join();
        return !free;
    };
    {
        UndoStep step(history, "Locked");
        step.record<BytesChange>(
            [&] { return std::vector<uint8_t>{static_cast<uint8_t>(value)}; },
            [&](std::span<const uint8_t> s) {
                heldWhileWriting.push_back(heldElsewhere());
                value = s[0];
            },
            UNDO_REFRESH_PATTERN, &lock);
        step.record<BytesChange>(
            [&] { return std::vector<uint8_t>{static_cast<uint8_t>(value + 100)}; },
            [&](std::span<const uint8_t>) { heldWhileWriting.push_back(heldElsewhere()); }, UNDO_REFRESH_PATTERN,
            nullptr);
        // Declared after the step and so destroyed before it: the lock is free again by the time
        // the step closes.
        std::lock_guard guard(lock);
        value = 5;
    }
    history.undo();
    history.redo();
    EXPECT_EQ(value, 5);
    // Undo writes the changes in reverse, first the one without a lock and then the locked one;
    // redo writes them in order. That gives false, true, then true, false.
    EXPECT_EQ(heldWhileWriting, (std::vector<bool>{false, true, true, false}));
    EXPECT_FALSE(heldElsewhere());
}

} // namespace
} // namespace vantor
