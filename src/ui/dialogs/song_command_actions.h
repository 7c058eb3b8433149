#pragma once
#include <QAction>
#include <QMap>

namespace vantor {

class SongCommands;

// Runs the song commands from their actions in the main window's command table (menu items, tool
// bar buttons, accelerators); actions of other commands are left alone. `commands` outlives the
// actions.
void bindSongCommands(const QMap<int32_t, QAction*>& actions, SongCommands& commands);

// Shows the song commands' states on their actions: Record pressed while recording, the AutoStop
// check mark, the active keyboard layout, and which are enabled. Runs after every song command;
// the periodic update calls it too, since a recording ends by itself at the end of the song.
void showSongCommandStates(const QMap<int32_t, QAction*>& actions, const SongCommands& commands);

} // namespace vantor
