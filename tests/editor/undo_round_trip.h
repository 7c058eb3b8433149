#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/undo/undo_history.h"

namespace vantor::test {

// Runs an edit on a history with nothing in it and checks that it is one step named `step` that
// changes `state`, and that undo, redo and undo again give the states before and after it.
inline void checkOneStep(UndoHistory& history, const std::string& step,
                         const std::function<std::vector<uint8_t>()>& state, const std::function<void()>& edit) {
    const std::vector<uint8_t> before = state();
    edit();
    const std::vector<uint8_t> after = state();
    ASSERT_NE(before, after) << "the edit changed nothing";
    ASSERT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(history.undoName(), step);
    history.undo();
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(history.modified());
    history.redo();
    EXPECT_EQ(state(), after);
    history.undo();
    EXPECT_EQ(state(), before);
}

} // namespace vantor::test
