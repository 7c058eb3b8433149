#pragma once
#include <cstdint>

#include "editor/pattern/block_operations.h"
#include "editor/pattern/pattern_properties.h"

namespace vantor {

class BlockSelection;
class PatternContext;
class PatternCursor;

// What rewrites the current pattern in place, each one undo step: the block operations on the
// selection, pattern transpose, line insertion and deletion, the pattern properties dialog's OK,
// and the steps through the sequence and its patterns.
class PatternOperations {
public:
    PatternOperations(PatternContext& context, const PatternCursor& cursor, const BlockSelection& selection)
        : context_(context), cursor_(cursor), selection_(selection) {}

    // On the selected block; nothing without one.
    void transposeBlock(int32_t delta);
    void changeBlockGenerator();
    void changeBlockInstrument();
    void interpolateBlock();
    // On the selected block, or without one on the whole pattern.
    void doubleLines();
    void halveLines();
    // All 32 tracks, from the cursor line down.
    void transposePattern(int32_t delta);
    // Ctrl+Delete and Insert in the cursor track, on lines up to 127 whatever the pattern's length.
    void deleteLine();
    void insertLine();

    // The pattern properties dialog: its opening values, and its OK.
    PatternPropertiesForm patternProperties() const;
    void acceptPatternProperties(const PatternPropertiesForm& form);

    // Ctrl with keypad + and -: the edit position moves, selected alone in the sequence.
    void stepEditPosition(int32_t delta);
    // Keypad + and -: the next or previous pattern at the edit position.
    void stepPattern(int32_t delta);

private:
    struct Bounds {
        BlockRange range;
        bool isBlock;
    };
    Bounds selectionOrWhole() const;
    template <typename Operation>
    void rewriteBlock(const char* name, Operation operation);

    PatternContext& context_;
    const PatternCursor& cursor_;
    const BlockSelection& selection_;
};

} // namespace vantor
