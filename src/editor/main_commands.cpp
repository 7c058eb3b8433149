/*
 * Holds two constant tables for the main window, one describing its commands and one giving the
 * order of the tool bar, and hands both out as read-only views. The tool bar table carries bare
 * command numbers, so a button's text, tip and state are found by passing its number to
 * findCommand. Nothing here runs a command, and neither table changes at run time.
 */
#include "editor/main_commands.h"

namespace vantor {

namespace {

using S = CommandState;

// The key after the tab in a text is only for show; the accelerator column names the key to bind,
// and the two can differ. Instrument Editor shows F10 but has a null accelerator, while the
// Instruments row holds F10, so the key belongs to one command. Cut likewise shows Ctrl+X and
// binds nothing. Rows with a null menu stay at the end, since mainCommands() promises menu order
// first.
const CommandSpec COMMANDS[] = {
    {ID_FILE_NEW, "File", "&New\tCTRL+N", "Ctrl+N", "New song\nNew", S::Enabled, false},
    {ID_FILE_OPEN, "File", "&Open\tCTRL+O", "Ctrl+O", "Open song\nOpen", S::Enabled, false},
    {ID_FILE_SAVE, "File", "&Save\tCtrl+S", "Ctrl+S", "Save song\nSave", S::Enabled, false},
    {ID_FILE_SAVE_AS, "File", "Save &as...\tCtrl+Shift+S", "Ctrl+Shift+S", nullptr, S::Enabled, false},
    {ID_FILE_SAVE_TEMPLATE, "File", "Save as &Template", nullptr, nullptr, S::Enabled, false},
    {ID_SONG_PROPERTIES, "File", "Song properties...", nullptr, nullptr, S::Enabled, false},
    {ID_APP_EXIT, "File", "E&xit", nullptr, nullptr, S::Enabled, false},
    // Enabled while there is something to undo or redo; the texts name the step. Redo also
    // answers Ctrl+Shift+Z.
    {ID_EDIT_UNDO, "Edit", "&Undo\tCtrl+Z", "Ctrl+Z", nullptr, S::Enabled, false},
    {ID_EDIT_REDO, "Edit", "&Redo\tCtrl+Y", "Ctrl+Y", nullptr, S::Enabled, false},
    {ID_EDIT_CUT, "Edit", "Cu&t\tCtrl+X", nullptr, nullptr, S::AlwaysDisabled, false},
    {ID_EDIT_COPY, "Edit", "&Copy\tCtrl+C", nullptr, nullptr, S::AlwaysDisabled, false},
    {ID_EDIT_PASTE, "Edit", "&Paste\tCtrl+V", nullptr, nullptr, S::AlwaysDisabled, false},
    {ID_VIEW_TOOLBAR, "View", "&Toolbar", nullptr, nullptr, S::Enabled, true},
    {ID_VIEW_STATUS_BAR, "View", "&Status Bar", nullptr, nullptr, S::Enabled, true},
    {ID_MACHINE_VIEW, "View", "Machine View\tF2", "F2", "Machine view\nMachines", S::Enabled, true},
    {ID_PATTERN_VIEW, "View", "Pattern Editor\tF3", "F3", "Pattern view\nPatterns", S::Enabled, true},
    {ID_PATTERN_SEQUENCER, "View", "Pattern Sequencer\tF4", nullptr, nullptr, S::AlwaysDisabled, false},
    {ID_NEW_MACHINE, "View", "Add machine\tF9", "F9", "Insert new machine\nNew machine", S::Enabled, false},
    {ID_INSTRUMENT_EDITOR, "View", "Instrument Editor\tF10", nullptr, nullptr, S::Enabled, false},
    {ID_FREE_AUDIO, "Configuration", "Free Audio\tCtrl+F", nullptr, nullptr, S::AlwaysDisabled, false},
    {ID_AUTOSTOP, "Configuration", "AutoStop Machines", nullptr,
     "AutoStop Idle Machines (those that don't create Output)\nAutoStop Machines", S::Enabled, true},
    {ID_SETTINGS, "Configuration", "Settings", nullptr, nullptr, S::Enabled, false},
    {ID_KEYBOARD_STANDARD, "Keyboard layout", "Standard", nullptr, nullptr, S::Enabled, true},
    {ID_KEYBOARD_FRENCH, "Keyboard layout", "French", nullptr, nullptr, S::Enabled, true},
    {ID_KEYBOARD_GERMAN, "Keyboard layout", "German", nullptr, nullptr, S::Enabled, true},
    {ID_CPU_MONITOR, "Performance", "CPU Monitor...", nullptr, nullptr, S::Enabled, false},
    {ID_MIDI_MONITOR, "Performance", "MIDI Monitor...", nullptr, nullptr, S::Enabled, false},
    {ID_HELP, "Help", "Help\tF1", "F1", "Open online help\nHelp", S::Enabled, false},
    {ID_ABOUT, "Help", "&About Vantor...", nullptr, "Logo\nLogo", S::Enabled, false},
    {ID_GREETINGS, "Help", "Greetings", nullptr, nullptr, S::Enabled, false},
    {ID_INSTRUMENTS, nullptr, "Instruments", "F10", "Instrument properties\nInstruments", S::Enabled, false},
    {ID_PLAY, nullptr, "Play", "F5", "Play song\nPlay", S::Enabled, true},
    {ID_PLAY_BLOCK, nullptr, "Play Block", "F6", "Plays the Block of the sequence currently selected\nPlay Block",
     S::Enabled, true},
    {ID_STOP, nullptr, "Stop", "F8", "Stop song\nStop", S::Enabled, false},
    {ID_RECORD, nullptr, "Record", nullptr, "Disk record\nRecord", S::Enabled, true},
};

// Four zeros part the buttons into five groups. Zero can mark a separator because no MainCommand
// has that value; every other entry needs a row in COMMANDS, or its lookup yields null.
const int32_t TOOL_BAR[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_PLAY, ID_PLAY_BLOCK, ID_STOP, ID_RECORD, ID_AUTOSTOP, 0,
    ID_MACHINE_VIEW, ID_PATTERN_VIEW, 0, ID_NEW_MACHINE, ID_INSTRUMENTS, 0, ID_HELP, ID_ABOUT,
};

} // namespace

// The span views a static array, so it stays valid for the whole run. It includes the tool bar
// rows, whose menu is null.
std::span<const CommandSpec> mainCommands() { return COMMANDS; }

// Scans from the top and returns the first match, so a second row with the same id would never be
// found. The pointer leads into the static table and is not to be freed.
const CommandSpec* findCommand(int32_t id) {
    for (const CommandSpec& c : COMMANDS)
        if (c.id == id) return &c;
    // Also the answer for a separator's 0, so a walk over toolBarButtons() has to handle 0 before
    // using the result.
    return nullptr;
}

std::span<const int32_t> toolBarButtons() { return TOOL_BAR; }

} // namespace vantor
