/*
 * Defines the pattern editor's commands and carries them out. The MENU table serves the context
 * menu, the accelerator lookup, the test for a known id and the fixed texts, so a new entry there
 * reaches all four. It must also be given a case in commandEnabled and in runCommand, because an
 * id without one counts as disabled. Undo and Redo differ from the rest in taking their text from
 * the history.
 */
#include "editor/pattern/pattern_commands.h"

#include "editor/pattern/pattern_editor.h"
#include "editor/main_commands.h"
#include "editor/undo/undo_history.h"
#include "editor/virtual_keys.h"

namespace vantor {

namespace {
// The comparison of accelerators covers both modifiers, so CTRL+Q and CTRL+SHIFT+Q stay two
// commands, +1 and +12.
constexpr Accelerator ctrl(int32_t key) { return {key, true, false}; }
constexpr Accelerator ctrlShift(int32_t key) { return {key, true, true}; }

constexpr PatternMenuItem MENU[] = {
    {ID_PATTERN_UNDO, "&Undo \tCTRL+Z", {}},
    {ID_PATTERN_REDO, "&Redo \tCTRL+Y", {}},
    {0, nullptr, {}},
    {ID_BLOCK_CUT, "&Cut \tCTRL+X", ctrl('X')},
    {ID_BLOCK_COPY, "C&opy \tCTRL+C", ctrl('C')},
    {ID_BLOCK_PASTE, "&Paste \tCTRL+V", ctrl('V')},
    {ID_BLOCK_MIX_PASTE, "&Mix Paste\tCTRL+M", ctrl('M')},
    {0, nullptr, {}},
    {ID_BLOCK_INTERPOLATE, "&Interpolate Effect\tCTRL+I", ctrl('I')},
    {ID_BLOCK_CHANGE_GENERATOR, "Change &Generator \tCTRL+G", ctrl('G')},
    {ID_BLOCK_CHANGE_INSTRUMENT, "Change I&nstrument \tCTRL+T", ctrl('T')},
    {0, nullptr, {}},
    {ID_BLOCK_TRANSPOSE_UP, "Transpose +1 \tCTRL+Q", ctrl('Q')},
    {ID_BLOCK_TRANSPOSE_DOWN, "Transpose-1 \tCTRL+A", ctrl('A')},
    {ID_BLOCK_TRANSPOSE_UP_12, "Transpose +12 \tCTRL+SHIFT+Q", ctrlShift('Q')},
    {ID_BLOCK_TRANSPOSE_DOWN_12, "Transpose -12\tCTRL+SHIFT+A", ctrlShift('A')},
    {0, nullptr, {}},
    {ID_PATTERN_PROPERTIES, "Pattern Properties \tCTRL+ENTER", ctrl(VK_RETURN)},
};
} // namespace

// The span refers to a constant table that lives as long as the program, so callers may keep it.
std::span<const PatternMenuItem> patternContextMenu() { return MENU; }

int32_t patternCommandForAccelerator(const Accelerator& accelerator) {
    // Undo and Redo hold an empty accelerator in the table. Without this test, an empty one passed
    // in would match Undo, the first entry.
    if (accelerator.key == 0) return 0;
    for (const PatternMenuItem& item : MENU)
        if (item.id != 0 && item.accelerator == accelerator) return item.id;
    return 0;
}

int32_t patternCommandOfEditItem(int32_t mainCommandId) {
    switch (mainCommandId) {
    case ID_EDIT_CUT: return ID_BLOCK_CUT;
    case ID_EDIT_COPY: return ID_BLOCK_COPY;
    case ID_EDIT_PASTE: return ID_BLOCK_PASTE;
    default: return 0;
    }
}

// Separators carry id 0 in the table, so 0 must be refused before the search.
bool isPatternCommand(int32_t id) {
    if (id == 0) return false;
    for (const PatternMenuItem& item : MENU)
        if (item.id == id) return true;
    return false;
}

// Also the gate for runCommand, so these rules hold however a command is started. Pasting needs a
// filled block clipboard, and the block commands need a selection; the history may be null, which
// disables Undo and Redo.
bool PatternEditor::commandEnabled(int32_t id) const {
    if (!inPatternView()) return false;
    switch (id) {
    case ID_BLOCK_PASTE:
    case ID_BLOCK_MIX_PASTE: return clipboards_.hasBlock();
    case ID_BLOCK_CUT:
    case ID_BLOCK_COPY:
    case ID_BLOCK_INTERPOLATE:
    case ID_BLOCK_CHANGE_GENERATOR:
    case ID_BLOCK_CHANGE_INSTRUMENT:
    case ID_BLOCK_TRANSPOSE_UP:
    case ID_BLOCK_TRANSPOSE_DOWN:
    case ID_BLOCK_TRANSPOSE_UP_12:
    case ID_BLOCK_TRANSPOSE_DOWN_12: return selection_.selected();
    case ID_PATTERN_PROPERTIES: return true;
    case ID_PATTERN_UNDO: return context_.history() && context_.history()->canUndo();
    case ID_PATTERN_REDO: return context_.history() && context_.history()->canRedo();
    default: return false;
    }
}

// A history whose undoText() is "Undo Typing" gives "&Undo Typing \tCTRL+Z"; without a history the
// plain word is used. An unknown id gives an empty string.
std::string PatternEditor::commandText(int32_t id) const {
    const auto named = [](const std::string& text, const char* keys) { return "&" + text + " \t" + keys; };
    const UndoHistory* history = context_.history();
    if (id == ID_PATTERN_UNDO) return named(history ? history->undoText() : "Undo", "CTRL+Z");
    if (id == ID_PATTERN_REDO) return named(history ? history->redoText() : "Redo", "CTRL+Y");
    // Separators have a null text, from which no std::string may be built, so id 0 has to be left
    // out.
    for (const PatternMenuItem& item : MENU)
        if (item.id == id && id != 0) return item.text;
    return {};
}

bool PatternEditor::runCommand(int32_t id) {
    if (!commandEnabled(id)) return false;
    switch (id) {
    case ID_BLOCK_CUT: clipboards_.cutBlock(); break;
    case ID_BLOCK_COPY: clipboards_.copyBlock(); break;
    case ID_BLOCK_PASTE: clipboards_.pasteBlock(); break;
    case ID_BLOCK_MIX_PASTE: clipboards_.mixPasteBlock(); break;
    case ID_BLOCK_INTERPOLATE: operations_.interpolateBlock(); break;
    case ID_BLOCK_CHANGE_GENERATOR: operations_.changeBlockGenerator(); break;
    case ID_BLOCK_CHANGE_INSTRUMENT: operations_.changeBlockInstrument(); break;
    case ID_BLOCK_TRANSPOSE_UP: operations_.transposeBlock(1); break;
    case ID_BLOCK_TRANSPOSE_DOWN: operations_.transposeBlock(-1); break;
    case ID_BLOCK_TRANSPOSE_UP_12: operations_.transposeBlock(12); break;
    case ID_BLOCK_TRANSPOSE_DOWN_12: operations_.transposeBlock(-12); break;
    case ID_PATTERN_PROPERTIES: context_.listener().showPatternProperties(); break;
    // The history needs no null test here or for Redo, because commandEnabled has already refused
    // both without one.
    case ID_PATTERN_UNDO: context_.history()->undo(); break;
    case ID_PATTERN_REDO: context_.history()->redo(); break;
    default: return false;
    }
    return true;
}

} // namespace vantor
