#pragma once

namespace vantor {

// The numbers of the song commands in the menus, tool bar and accelerators.
enum SongCommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 32795,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 32796,
    ID_DISK_RECORD = 32794,
    ID_AUTOSTOP = 32881,
    ID_SETTINGS = 32808,
    ID_KEYBOARD_STANDARD = 32835,
    ID_KEYBOARD_FRENCH = 32836,
    ID_KEYBOARD_GERMAN = 32887,
    ID_SONG_PROPERTIES = 32809,
    ID_CPU_MONITOR = 32885,
    ID_ABOUT = 32780,
    ID_GREETINGS = 32798,
};

} // namespace vantor
