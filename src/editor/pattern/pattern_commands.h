#pragma once
#include <cstdint>
#include <span>

namespace vantor {

// The pattern editor's command numbers, shared by its context menu and the main window's
// accelerators.
enum PatternCommandId : int32_t {
    ID_PATTERN_UNDO = 32852,
    ID_PATTERN_REDO = 32870,
    ID_BLOCK_CUT = 32853,
    ID_BLOCK_COPY = 32854,
    ID_BLOCK_PASTE = 32855,
    ID_BLOCK_MIX_PASTE = 32866,
    ID_BLOCK_INTERPOLATE = 32856,
    ID_BLOCK_CHANGE_GENERATOR = 32857,
    ID_BLOCK_CHANGE_INSTRUMENT = 32858,
    ID_BLOCK_TRANSPOSE_UP = 32859,
    ID_BLOCK_TRANSPOSE_DOWN = 32869,
    ID_BLOCK_TRANSPOSE_UP_12 = 32861,
    ID_BLOCK_TRANSPOSE_DOWN_12 = 32862,
    ID_PATTERN_PROPERTIES = 32865,
};

// A key with modifiers that runs a command; key 0 is none.
struct Accelerator {
    int32_t key = 0;  // virtual-key code
    bool ctrl = false;
    bool shift = false;
    bool operator==(const Accelerator&) const = default;
};

// One entry of the pattern context menu: a command, or a separator (id 0). Undo and Redo show
// their keys but hold none: the main window's Undo and Redo have them.
struct PatternMenuItem {
    int32_t id;
    const char* text;  // with '&' before the mnemonic and the accelerator's name after a tab
    Accelerator accelerator;
};

// The context menu in its order, separators included.
std::span<const PatternMenuItem> patternContextMenu();
// The command an accelerator runs, or 0.
int32_t patternCommandForAccelerator(const Accelerator& accelerator);
bool isPatternCommand(int32_t id);
// The block command the main window's Edit menu item runs (Cut, Copy, Paste), or 0; the item is
// enabled by that command's rule.
int32_t patternCommandOfEditItem(int32_t mainCommandId);

} // namespace vantor
