/*
 * Drives the song commands end to end: saving, opening, New, disk recording and the small dialogs.
 * A test queues the user's file choices in the fixture's window, sets the Yes/No answer, calls a
 * command, then checks the song, the recorded window calls and messages, and the files on disk.
 * Files go into temporary directories, and an empty answer queue stands for a cancelled dialog.
 * Where a result must come from disk, a test first changes or deletes what is in memory or on
 * disk, so a leftover value cannot pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "editor/song/file_names.h"
#include "editor/main_commands.h"
#include "editor/song_commands_fixture.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "files/song_file.h"
#include "support/wait_until.h"

namespace vantor {
namespace {

using test::CommandsFixture;

// The number beside the path is the filter chosen in the dialog. It decides whether the commands
// treat the path as a song or as a pattern block, so the same typed name can end as tune.vnt or
// part.vnb.
FileChoice song(const std::string& path) { return {path, 0}; }
FileChoice block(const std::string& path) { return {path, BLOCK_FILTER_INDEX}; }

// The starter song has no file yet, so the first save goes through the dialog. The proposed name
// comes from the title, and the typed name "first" gains its extension.
TEST(SongCommands, SaveOnANewSongAsksForANameThenSavesWithoutAsking) {
    test::TempDir dir;
    CommandsFixture f;
    std::strcpy(f.song->title, "My Tune");
    f.window.answers.push_back(song(dir.file("first")));
    f.commands->save();

    ASSERT_EQ(f.window.requests.size(), 1u);
    EXPECT_EQ(f.window.requests[0].kind, FileDialogKind::Save);
    EXPECT_EQ(f.window.requests[0].filter, SONG_FILTER);
    EXPECT_EQ(f.window.requests[0].proposedName, "My Tune.vnt");
    EXPECT_TRUE(std::filesystem::exists(dir.file("first.vnt")));
    EXPECT_STREQ(f.song->fileName, "first.vnt");
    EXPECT_EQ(f.window.title, "[first.vnt] Vantor Modular Music Creation Studio");
    EXPECT_EQ(*f.configuration->currentDirectory(Configuration::SONGS), dir.path());

    // With the first file gone, finding it again proves that the second save wrote it, not just
    // that the earlier one had.
    std::filesystem::remove(dir.file("first.vnt"));
    f.commands->save();
    EXPECT_EQ(f.window.requests.size(), 1u);  // no second dialog
    EXPECT_TRUE(std::filesystem::exists(dir.file("first.vnt")));
    EXPECT_EQ(f.window.status.back(), "Song Saved");
    EXPECT_TRUE(f.messages.texts().empty());

    // By default a save is confirmed in the status line alone; with this setting on, the same text
    // also comes as a message box.
    f.configuration->songSavedBox = true;  // the box, a setting away
    f.commands->save();
    EXPECT_EQ(f.messages.texts(), (std::vector<std::string>{"Vantor: Song Saved"}));
}

// An opened song is saved into its own file, whatever its title says, and Save as proposes that file.
TEST(SongCommands, SaveRewritesTheOpenedFileAndNoOther) {
    test::TempDir dir;
    CommandsFixture f;
    f.configuration->showSongInformation = false;
    std::strcpy(f.song->title, "Old Title");
    // Written directly, not through the commands, so the song gets a file whose name has nothing
    // to do with its title.
    ASSERT_TRUE(saveSong(*f.song, dir.file("mysong.vnt")));
    ASSERT_TRUE(f.commands->openSong(dir.file("mysong.vnt")));
    EXPECT_TRUE(f.messages.texts().empty());  // no song information box
    std::strcpy(f.song->title, "New Title");

    EXPECT_TRUE(f.commands->run(ID_FILE_SAVE));
    EXPECT_TRUE(f.window.requests.empty());
    // One directory entry means the save went back into mysong.vnt and left no second file named
    // after the new title.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // A second fixture reads the file back, so the title checked below comes from disk and not
    // from the song still in memory.
    CommandsFixture g;
    ASSERT_TRUE(g.commands->openSong(dir.file("mysong.vnt")));
    EXPECT_STREQ(g.song->title, "New Title");

    f.commands->run(ID_FILE_SAVE_AS);
    ASSERT_EQ(f.window.requests.size(), 1u);
    EXPECT_EQ(f.window.requests[0].proposedName, "mysong.vnt");
    EXPECT_EQ(f.window.requests[0].directory, dir.path());
}

// Another program wrote the song file since it was opened or saved (in place, or a new file renamed
// over it): Save asks before replacing it, and No leaves that file as it is.
TEST(SongCommands, SaveAsksBeforeReplacingAFileChangedOnDisk) {
    const std::string question = "Vantor: tune.vnt has changed on disk since it was opened or saved.\n"
                                 "Save anyway and replace those changes?";
    // Both ways of changing a file are tried, because writing in place keeps the same file while a
    // rename puts a different one under the old name.
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed over" : "written in place");
        test::TempDir dir;
        const std::string path = dir.file("tune.vnt");
        {
            CommandsFixture first;
            first.window.answers.push_back(song(path));
            ASSERT_TRUE(first.commands->saveAs());
        }
        CommandsFixture f;
        ASSERT_TRUE(f.commands->openSong(path));
        EXPECT_TRUE(f.commands->save()) << "unchanged on disk: no question";
        const std::string written = renamed ? dir.file("theirs") : path;
        // The temporary stream closes at the end of this statement, so the ten bytes are on disk
        // before the rename or the next save looks at them.
        std::ofstream(written) << "their song";
        if (renamed) {
            ASSERT_EQ(std::rename(written.c_str(), path.c_str()), 0);
        }

        // The refusal makes save() return false and leaves the ten bytes alone. The Yes below then
        // replaces them with a real song, which is longer.
        f.messages.answer = MessageButton::No;
        EXPECT_FALSE(f.commands->save());
        EXPECT_EQ(test::readFile(path).size(), 10u) << "their file stays";
        EXPECT_EQ(f.messages.texts().back(), question);
        f.messages.answer = MessageButton::Yes;
        EXPECT_TRUE(f.commands->save());
        EXPECT_GT(test::readFile(path).size(), 10u);
        // Saving over the foreign file makes the new state the known one, so another save must
        // leave the number of messages as it was.
        const size_t asked = f.messages.texts().size();
        EXPECT_TRUE(f.commands->save()) << "saved since";
        EXPECT_EQ(f.messages.texts().size(), asked) << "no question";
    }
}

// An extension that already fits the filter is kept in whatever case it was typed; otherwise the
// right one is appended. Thus TUNE.VNT stays as it is, while tune.vnb under the song filter
// becomes tune.vnb.vnt.
TEST(SongCommands, SaveAsExtensionsAndTheBlockFilter) {
    const struct {
        FileChoice (*kind)(const std::string&);
        const char* typed;
        const char* written;  // song file, or block file when it starts with "block "
    } cases[] = {
        {song, "tune", "tune.vnt"},
        {song, "TUNE.VNT", "TUNE.VNT"},
        {song, "tune.Vnt", "tune.Vnt"},
        {song, "tune.vnb", "tune.vnb.vnt"},
        {block, "part", "block part.vnb"},
        {block, "PART.VNB", "block PART.VNB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        test::TempDir dir;
        CommandsFixture f;
        f.editor->selection().markStart(0, 0);
        // Saving under the block filter writes the clipboard, so there must be a block in it; the
        // song rows leave it unused.
        f.editor->clipboards().copyBlock();  // a one-cell block in the clipboard
        f.window.answers.push_back(c.kind(dir.file(c.typed)));
        f.commands->saveAs();
        if (std::strncmp(c.written, "block ", 6) == 0) {
            // Adding 6 skips the "block " marker, so "block part.vnb" looks for part.vnb. A block
            // save leaves the song's own file name untouched.
            EXPECT_EQ(test::readFile(dir.file(c.written + 6)).size(), 8u + 5u);
            EXPECT_STREQ(f.song->fileName, "Untitled.vnt");
        } else {
            EXPECT_TRUE(std::filesystem::exists(dir.file(c.written)));
            EXPECT_STREQ(f.song->fileName, c.written);
        }
        EXPECT_EQ(f.window.calls.back(), "redrawFull");
    }
}

// No answers are queued, so both dialogs count as cancelled and only their requests matter. The
// slash in "AC/DC" has to become a dash, or the proposed name would point into a directory called
// AC.
TEST(SongCommands, SaveAsProposesTheFileNameForAnUntitledSongAndNoDirectoryFromTheTitle) {
    CommandsFixture f;
    f.song->title[0] = 0;
    f.commands->saveAs();
    std::strcpy(f.song->title, "AC/DC");
    f.commands->saveAs();
    ASSERT_EQ(f.window.requests.size(), 2u);
    EXPECT_EQ(f.window.requests[0].proposedName, "Untitled.vnt");
    EXPECT_EQ(f.window.requests[1].proposedName, "AC-DC.vnt");
    EXPECT_TRUE(f.window.calls.empty());  // cancelled: nothing happens
}

TEST(SongCommands, OpenReplacesTheSongQuietly) {
    test::TempDir dir;
    CommandsFixture f;
    std::strcpy(f.song->title, "Loaded");
    f.song->setTempo(140, 4, 44100);
    ASSERT_TRUE(saveSong(*f.song, dir.file("b.vnt")));
    f.commands->newSong();  // a fresh song, and Yes to "Are you sure?"
    // The newSong() above also reaches the window and pauses; clearing both records leaves just
    // what open() does.
    f.window.calls.clear();
    f.pauses.clear();
    // A value other than 0, so that the check below can see the bus selection being reset.
    f.song->selectedGeneratorBus = 5;
    // The song was saved with a tempo set at 44100, where a tick would be 44100 * 60 / 560 = 4725
    // samples. Opening has to work it out again at 48000, giving 5142 after integer division.
    f.settings.samplesPerSec = 48000;

    f.window.answers.push_back(song(dir.file("b.vnt")));
    f.commands->open();
    EXPECT_EQ(f.window.requests.back().kind, FileDialogKind::Open);
    EXPECT_STREQ(f.song->title, "Loaded");
    EXPECT_STREQ(f.song->fileName, "b.vnt");
    EXPECT_EQ(*f.configuration->currentDirectory(Configuration::SONGS), dir.path());
    EXPECT_EQ(f.window.title, "[b.vnt] Vantor Modular Music Creation Studio");
    EXPECT_EQ(f.song->selectedGeneratorBus, 0);
    EXPECT_EQ(f.song->bpm, 140);
    EXPECT_EQ(f.song->samplesPerTick, 48000 * 60 / (140 * 4));  // at the output rate
    EXPECT_EQ(f.pauses, (std::vector<int32_t>{256, 256}));
    // The order counts: parameter windows close before the song is redrawn, and songReplaced comes
    // last.
    EXPECT_EQ(f.window.calls, (std::vector<std::string>{"closeParameterWindows", "redrawFull", "songReplaced"}));
}

// The file name and the songs directory together decide where Save writes. A failed open must
// change neither, or the next save would land in the other directory or under the wrong name.
TEST(SongCommands, AFailedOpenKeepsTitleFileNameAndDirectorySoSaveWritesWhereItDidBefore) {
    test::TempDir dir;
    CommandsFixture f;
    f.window.answers.push_back(song(dir.file("kept.vnt")));
    f.commands->saveAs();
    const std::string title = f.window.title;

    test::TempDir other;
    std::FILE* junk = std::fopen(other.file("notasong.vnt").c_str(), "wb");
    std::fputs("this is not a song", junk);
    std::fclose(junk);
    f.window.answers.push_back(song(other.file("notasong.vnt")));
    f.commands->open();
    EXPECT_STREQ(f.song->fileName, "kept.vnt");
    EXPECT_EQ(*f.configuration->currentDirectory(Configuration::SONGS), dir.path());
    EXPECT_EQ(f.window.title, title);
    EXPECT_EQ(f.window.calls.back(), "songReplaced");  // the switch-over still ran to its end

    // Deleting the file first makes the last check prove that save() wrote to the original
    // directory again.
    std::filesystem::remove(dir.file("kept.vnt"));
    f.commands->save();
    EXPECT_TRUE(std::filesystem::exists(dir.file("kept.vnt")));
}

// The name "x" is saved under the block filter as x.vnb, and a second fixture with an empty
// clipboard opens it, so the note 48 can only have come from the file.
TEST(SongCommands, OpenWithTheBlockFilterReadsABlockAndLeavesTheSong) {
    test::TempDir dir;
    CommandsFixture f;
    f.song->cell(0, 0, 0).note = 48;
    f.editor->selection().markStart(0, 0);
    f.editor->clipboards().copyBlock();
    f.window.answers.push_back(block(dir.file("x")));
    f.commands->saveAs();

    CommandsFixture g;
    // An unusual tempo acts as a marker: loading or resetting the song would replace it. The empty
    // pause list likewise shows that the song switch-over did not run.
    g.song->bpm = 99;
    g.window.answers.push_back(block(dir.file("x.vnb")));
    g.commands->open();
    EXPECT_TRUE(g.editor->clipboards().hasBlock());
    EXPECT_EQ(g.editor->clipboards().blockCell(0, 0).note, 48);
    EXPECT_EQ(g.song->bpm, 99);
    EXPECT_TRUE(g.pauses.empty());
    EXPECT_EQ(g.window.title, "[Untitled.vnt] Vantor Modular Music Creation Studio");
}

TEST(SongCommands, OpeningARelativePathKeepsItsDirectory) {
    test::TempDir dir;
    CommandsFixture f;
    ASSERT_TRUE(saveSong(*f.song, dir.file("rel.vnt")));
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before the temporary directory goes away.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_TRUE(f.commands->openSong("rel.vnt"));
    std::filesystem::current_path(previous);
    EXPECT_EQ(*f.configuration->currentDirectory(Configuration::SONGS),
              std::filesystem::canonical(dir.path()).string());
}

// New makes the template song: the one saved with "Save as Template", else a Sampler on generator
// bus 0 wired to the Master; a setting gives the Master alone.
TEST(SongCommands, NewStartsFromTheTemplate) {
    test::TempDir dir;
    CommandsFixture f;
    // The fixture's commands have no template path, so they are replaced by ones that do. Nothing
    // exists at that path yet, which makes the first newSong() fall back to the starter song.
    f.commands = std::make_unique<SongCommands>(SongCommands::Parts{*f.song, *f.player, *f.configuration, *f.audio,
                                                                    f.window, f.window, *f.editor, &f.history,
                                                                    dir.file("templates/template.vnt")});
    // The new commands object does not have the fixture's pause recorder; an empty function keeps
    // the test from waiting.
    f.commands->pause = [](int32_t) {};

    f.commands->newSong();
    ASSERT_NE(f.song->generatorBus[0], EMPTY_BUS);
    const Machine* sampler = f.song->machine(f.song->generatorBus[0]);
    ASSERT_NE(sampler, nullptr);
    EXPECT_EQ(sampler->type, MACHINE_SAMPLER);
    EXPECT_EQ(sampler->outputCount, 1);
    // Machine 0 is the Master, so the Sampler's single output and the Master's single input
    // describe the same wire from both ends.
    EXPECT_EQ(sampler->outputs[0], 0);
    EXPECT_EQ(f.song->machine(0)->inputCount, 1);

    // The song as it stands becomes the template; the song keeps its own name.
    std::strcpy(f.song->title, "My Start");
    // The template is saved at 90 and the song is then moved to 125, so reading 90 after New shows
    // that the tempo came from the template file.
    f.song->setTempo(90, 4, 44100);
    EXPECT_TRUE(f.commands->run(ID_FILE_SAVE_TEMPLATE));
    EXPECT_FALSE(f.song->hasFile);
    EXPECT_STREQ(f.song->fileName, "Untitled.vnt");
    f.song->setTempo(125, 4, 44100);
    f.commands->newSong();
    EXPECT_STREQ(f.song->title, "My Start");
    EXPECT_EQ(f.song->bpm, 90);
    EXPECT_STREQ(f.song->fileName, "Untitled.vnt");
    EXPECT_FALSE(f.song->hasFile);

    // The template file is still there, so a bare Master shows that the setting wins over it.
    f.configuration->newSongFromTemplate = false;
    f.commands->newSong();
    EXPECT_EQ(f.song->generatorBus[0], EMPTY_BUS);
    EXPECT_EQ(f.song->machine(0)->inputCount, 0);
    EXPECT_STREQ(f.song->title, "Untitled");

    // A damaged template is said so, and New makes the starter song.
    std::ofstream(dir.file("templates/template.vnt")) << "not a song";
    f.configuration->newSongFromTemplate = true;
    // Drops the questions from the earlier calls, so the list below holds just this New: its
    // question, then the error about the template.
    f.messages.record.messages.clear();
    f.commands->newSong();
    EXPECT_EQ(f.messages.texts(), (std::vector<std::string>{"New song: Are you sure?", "Error: Incorrect file format"}));
    ASSERT_NE(f.song->generatorBus[0], EMPTY_BUS);
    EXPECT_EQ(f.song->machine(f.song->generatorBus[0])->type, MACHINE_SAMPLER);
}

TEST(SongCommands, NewAsksFirst) {
    CommandsFixture f;
    // Set directly as a marker; after a No it must still be there, and after a Yes it gives way to
    // the untitled name.
    std::strcpy(f.song->fileName, "old.vnt");
    f.messages.answer = MessageButton::No;
    f.commands->newSong();
    EXPECT_STREQ(f.song->fileName, "old.vnt");
    EXPECT_TRUE(f.window.calls.empty());
    EXPECT_EQ(f.messages.texts(), (std::vector<std::string>{"New song: Are you sure?"}));

    f.messages.answer = MessageButton::Yes;
    f.commands->newSong();
    EXPECT_STREQ(f.song->fileName, "Untitled.vnt");
    EXPECT_FALSE(f.song->hasFile);
    EXPECT_EQ(f.window.title, "[Untitled.vnt] Vantor Modular Music Creation Studio");
}

TEST(SongCommands, DiskRecordSwitchesAutoStopOffWhetherTheDialogIsConfirmedOrNot) {
    test::TempDir dir;
    CommandsFixture f;
    f.song->setAutoStop(true);
    f.commands->diskRecord();  // cancelled
    EXPECT_FALSE(f.configuration->autoStop());
    EXPECT_FALSE(f.player->recording);
    ASSERT_EQ(f.window.requests.size(), 1u);
    EXPECT_EQ(f.window.requests[0].filter, RECORD_FILTER);
    EXPECT_EQ(f.window.requests[0].defaultExtension, "wav");
    EXPECT_TRUE(f.window.requests[0].confirmOverwrite);

    // The cancelled call has already switched auto-stop off, so it is switched on again to see the
    // confirmed call do the same.
    f.song->setAutoStop(true);
    f.window.answers.push_back(song(dir.file("take")));
    f.commands->diskRecord();
    EXPECT_FALSE(f.configuration->autoStop());
    EXPECT_TRUE(f.player->recording);
    EXPECT_TRUE(f.commands->checked(ID_RECORD));
    EXPECT_TRUE(std::filesystem::exists(dir.file("take.wav")));

    // While a recording runs the same command ends it. The request count stays at two: the
    // cancelled dialog and the confirmed one.
    f.commands->diskRecord();  // stops, no dialog
    EXPECT_FALSE(f.player->recording);
    EXPECT_EQ(f.window.requests.size(), 2u);
}

// The directory does not exist, so creating the file fails after the dialog was confirmed. The
// player must not be left in the recording state.
TEST(SongCommands, ARecordingThatCannotBeCreatedIsReported) {
    CommandsFixture f;
    f.window.answers.push_back(song("/nonexistent-directory/take.wav"));
    f.commands->diskRecord();
    EXPECT_FALSE(f.player->recording);
    EXPECT_EQ(f.messages.texts(), (std::vector<std::string>{"Error: Error creating file"}));
}

TEST(SongCommands, ARecordingThatFillsItsFileIsReportedOnce) {
    test::TempDir dir;
    CommandsFixture f;
    f.window.answers.push_back(song(dir.file("take.wav")));
    f.commands->diskRecord();
    ASSERT_TRUE(f.player->recording);
    // The limit is low enough for the single render below to reach it, so the recording ends by
    // itself and not through the command.
    f.player->recorder.setDataLimit(4 * 1000);
    f.player->start(0);
    f.player->render(2048);
    EXPECT_FALSE(f.player->recording);
    // The recorder's writer closes the file a moment later; until then there is nothing to report.
    EXPECT_TRUE(test::waitUntil([&] { return !f.player->recorder.isWriting(); }));
    f.commands->reportRecordingFailure();
    // The second call must add no message, since one failure is to be reported once.
    f.commands->reportRecordingFailure();
    ASSERT_EQ(f.messages.texts().size(), 1u);
    // Finding the text at position 0 makes this a check of how the message begins; the rest of its
    // wording is left open.
    EXPECT_EQ(f.messages.texts()[0].rfind("Error: The recording stopped after", 0), 0u) << f.messages.texts()[0];
}

// The command is a toggle: the first run switches auto-stop on and the second off. A machine put
// on standby in between must be awake afterwards, since with auto-stop off it is expected to keep
// running.
TEST(SongCommands, AutoStopOffWakesStoppedMachines) {
    CommandsFixture f;
    f.commands->run(ID_AUTOSTOP);
    EXPECT_TRUE(f.commands->checked(ID_AUTOSTOP));
    f.song->machine(0)->standby = true;
    f.commands->run(ID_AUTOSTOP);
    EXPECT_FALSE(f.commands->checked(ID_AUTOSTOP));
    EXPECT_FALSE(f.song->machine(0)->standby);
}

TEST(SongCommands, ClearingShowAtStartUpIsStoredAtOnce) {
    CommandsFixture f;
    f.window.aboutTick = false;
    f.commands->about();
    // Starts as true, so the false checked below must have been read from the store, without any
    // separate step to save the settings.
    bool stored = true;
    EXPECT_TRUE(f.store.readByteFlag(SETTINGS_KEY, "ShowAboutAtStartUp", stored));
    EXPECT_FALSE(stored);
}

TEST(SongCommands, KeyboardLayoutsSettingsAndTheSmallDialogs) {
    CommandsFixture f;
    // Standard comes last, so selecting it has to bring the mode back from 2 to 0 instead of
    // finding it there already.
    const struct { int command; int32_t mode; } layouts[] = {
        {ID_KEYBOARD_FRENCH, 1}, {ID_KEYBOARD_GERMAN, 2}, {ID_KEYBOARD_STANDARD, 0}};
    for (const auto& l : layouts) {
        EXPECT_TRUE(f.commands->run(l.command));
        EXPECT_EQ(f.configuration->keyboardMode, l.mode);
        for (int other : {ID_KEYBOARD_STANDARD, ID_KEYBOARD_FRENCH, ID_KEYBOARD_GERMAN})
            EXPECT_EQ(f.commands->checked(other), other == l.command);
    }
    // Without a settings dialog, or a place for the template, their commands stay disabled.
    EXPECT_FALSE(f.commands->enabled(ID_SETTINGS));
    EXPECT_FALSE(f.commands->enabled(ID_FILE_SAVE_TEMPLATE));
    // A disabled command must be turned away before it reaches the window: settingsSheet is empty
    // here, and calling an empty std::function throws.
    EXPECT_FALSE(f.commands->run(ID_SETTINGS));
    EXPECT_FALSE(f.commands->run(12345));

    // The shared call list shows which commands redraw afterwards: song properties and greetings
    // do, about and the CPU monitor do not.
    for (int command : {ID_SONG_PROPERTIES, ID_GREETINGS, ID_ABOUT, ID_CPU_MONITOR}) EXPECT_TRUE(f.commands->run(command));
    EXPECT_EQ(f.window.calls, (std::vector<std::string>{"songProperties", "redrawFull", "greetings", "redrawFull",
                                                        "about", "showCpuMonitor"}));
}

} // namespace
} // namespace vantor
