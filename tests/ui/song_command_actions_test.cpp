/*
 * Builds the main window's actions, binds them to the song commands and checks that triggering an
 * action changes the configuration and that check marks follow the resulting state. The steps
 * build on each other: AutoStop is switched on first so that the later record command can be seen
 * switching it off.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QToolBar>

#include "config/configuration.h"
#include "config/memory_settings.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/song/audio_switch.h"
#include "editor/song/song_commands.h"
#include "editor/studio/main_commands.h"
#include "engine/player.h"
#include "engine/song.h"
#include "support/test_song.h"
#include "ui/dialogs/song_command_actions.h"
#include "ui/main/main_menu.h"

namespace vantor {
namespace {

// Serves as both the window and the dialogs of the commands. Its calls do nothing, and
// chooseFile() answers like a cancelled file dialog.
struct NoWindow final : SongWindow, SongDialogs {
    void closeParameterWindows() override {}
    void songReplaced() override {}
    void redrawFull() override {}
    void setTitle(const std::string&) override {}
    void reloadSkins() override {}
    std::optional<FileChoice> chooseFile(const FileDialogRequest&) override { return std::nullopt; }
    void songProperties() override {}
    void about() override {}
    void greetings() override {}
    void showCpuMonitor() override {}
};

TEST(SongCommandActions, TheMainWindowsActionsRunTheCommandsAndShowTheirStates) {
    test::SongFixture f;
    MemorySettings store;
    Configuration configuration(f.settings, store, f.messages);
    AudioSwitch audio(*f.song, configuration);
    PatternEditor editor(*f.song, *f.player, configuration);
    NoWindow window;
    // The same object is passed twice, once in each of its two roles.
    SongCommands commands({*f.song, *f.player, configuration, audio, window, window, editor});
    QMainWindow frame;
    QToolBar bar;
    const QMap<int32_t, QAction*> actions = buildMainCommands(frame, bar);
    // Needs the finished action map, so the actions are built first.
    bindSongCommands(actions, commands);

    EXPECT_TRUE(actions[ID_KEYBOARD_STANDARD]->isChecked());
    actions[ID_KEYBOARD_GERMAN]->trigger();
    EXPECT_EQ(configuration.keyboardMode, 2);
    EXPECT_FALSE(actions[ID_KEYBOARD_STANDARD]->isChecked());
    EXPECT_TRUE(actions[ID_KEYBOARD_GERMAN]->isChecked());
    // Triggering a checkable action flips its mark, so a second trigger would clear it if the
    // binding did not set it again from the configuration.
    actions[ID_KEYBOARD_GERMAN]->trigger();  // choosing the active layout again keeps its mark
    EXPECT_TRUE(actions[ID_KEYBOARD_GERMAN]->isChecked());

    actions[ID_AUTOSTOP]->trigger();
    EXPECT_TRUE(configuration.autoStop());
    EXPECT_TRUE(actions[ID_AUTOSTOP]->isChecked());

    actions[ID_RECORD]->trigger();  // the dialog is cancelled: not recording, and AutoStop is off
    EXPECT_FALSE(actions[ID_RECORD]->isChecked());
    // It was ticked just above, so the record command cleared it although no file was chosen.
    EXPECT_FALSE(actions[ID_AUTOSTOP]->isChecked());
    EXPECT_FALSE(actions[ID_SETTINGS]->isEnabled());
    EXPECT_TRUE(actions[ID_PLAY]->isEnabled());  // not a song command: left alone
}

} // namespace
} // namespace vantor
