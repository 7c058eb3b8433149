#pragma once
#include <cstdint>
#include <span>

namespace vantor {

// The main window's command numbers (menu 128, its tool bar and accelerators).
enum MainCommand : int32_t {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 32795,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 32796,
    ID_FILE_SAVE_TEMPLATE = 32900,  // the song New starts from
    ID_SONG_PROPERTIES = 32809,
    ID_APP_EXIT = 57665,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_MACHINE_VIEW = 32776,
    ID_PATTERN_VIEW = 32824,
    ID_PATTERN_SEQUENCER = 32811,
    ID_NEW_MACHINE = 32817,
    ID_INSTRUMENT_EDITOR = 32779,
    ID_INSTRUMENTS = 32793,
    ID_FREE_AUDIO = 32772,
    ID_AUTOSTOP = 32881,
    ID_SETTINGS = 32808,
    ID_KEYBOARD_STANDARD = 32835,
    ID_KEYBOARD_FRENCH = 32836,
    ID_KEYBOARD_GERMAN = 32887,
    ID_CPU_MONITOR = 32885,
    ID_MIDI_MONITOR = 32886,
    ID_HELP = 32818,
    ID_ABOUT = 32780,
    ID_GREETINGS = 32798,
    ID_PLAY = 32785,
    ID_PLAY_BLOCK = 32868,
    ID_STOP = 32786,
    ID_RECORD = 32794,
};

enum class CommandState {
    Enabled,
    AlwaysDisabled,  // the menu keeps the item, greyed, with nothing behind it
    Unavailable,     // its window belongs to a part of the studio not built yet: greyed until then
};

// One command: where the menu shows it (null: tool bar and accelerator only), its accelerator in the
// portable "Ctrl+Shift+Key" notation (null: none), its tool tip ("text\nshort name"; null: none).
struct CommandSpec {
    MainCommand id;
    const char* menu;         // "File", "Edit", "View", "Configuration", "Keyboard layout", ...
    const char* text;         // the menu text, "\t" before the shown key
    const char* accelerator;
    const char* toolTip;
    CommandState state;
    bool checkable;
};

// Every command of the main window in menu order; commands shown only on the tool bar follow.
std::span<const CommandSpec> mainCommands();
const CommandSpec* findCommand(int32_t id);

// The tool bar, left to right; 0 is a separator.
std::span<const int32_t> toolBarButtons();

} // namespace vantor
