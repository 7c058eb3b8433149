/*
 * Connects the actions whose ids the song commands recognise, and refreshes all their states after
 * a run, because one command can change several of them.
 */
#include "ui/dialogs/song_command_actions.h"

#include "editor/song/song_commands.h"

namespace vantor {

void bindSongCommands(const QMap<int32_t, QAction*>& actions, SongCommands& commands) {
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        const int32_t id = it.key();
        if (!commands.isCommand(id) || !it.value()) continue;
        // The map is copied into the connection, so the caller's own need not last.
        QObject::connect(it.value(), &QAction::triggered, it.value(), [actions, &commands, id] {
            commands.run(id);
            showSongCommandStates(actions, commands);
        });
    }
    showSongCommandStates(actions, commands);
}

void showSongCommandStates(const QMap<int32_t, QAction*>& actions, const SongCommands& commands) {
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        QAction* action = it.value();
        if (!action || !commands.isCommand(it.key())) continue;
        action->setEnabled(commands.enabled(it.key()));
        // `setChecked` does not emit triggered, so a refresh never runs a command.
        if (action->isCheckable()) action->setChecked(commands.checked(it.key()));
    }
}

} // namespace vantor
