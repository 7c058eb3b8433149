/*
 * Runs the song commands through quitting, New and Open, and checks which questions appear, what
 * reaches the disk and whether the history still counts as modified. Replies are scripted before
 * each command: saveAnswer settles the save question, and window.answers queues the results of
 * file dialogs. The texts shown are then read back from the messages and compared in order. A note
 * typed through the history is what makes a song count as unsaved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "editor/song/file_names.h"
#include "editor/song_commands_fixture.h"
#include "engine/song/song.h"
#include "files/song_file.h"

namespace vantor {
namespace {

using test::CommandsFixture;

constexpr const char* SAVE_QUESTION = "Vantor: Save changes to tune.vnt?";
constexpr const char* QUIT_QUESTION = "Quit Vantor: Are you sure?";

// Quitting with and without unsaved changes, for each answer to "Save changes to …?": one question
// per quit unless the setting asks "Are you sure?" after it too.
TEST(UnsavedChanges, QuittingAsksToSaveThemOrAreYouSure) {
    const struct {
        const char* name;
        bool modified;
        MessageButton saveAnswer;
        bool hasFile;
        bool saveAsChosen;  // the Save as dialog of a song without a file
        bool askTwice;      // "ConfirmAfterSaveChanges"
        bool quits;
        bool written;
    } cases[] = {
        {"nothing unsaved", false, MessageButton::Cancel, true, false, false, true, false},
        {"discarded", true, MessageButton::Discard, true, false, false, true, false},
        {"discarded, asked twice", true, MessageButton::Discard, true, false, true, true, false},
        {"cancelled", true, MessageButton::Cancel, true, false, true, false, false},
        {"saved", true, MessageButton::Save, true, false, false, true, true},
        {"saved as", true, MessageButton::Save, false, true, false, true, true},
        {"save as cancelled", true, MessageButton::Save, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        CommandsFixture f;
        // The save question quotes this name, and a plain Save is expected to write it into the
        // songs folder set below.
        std::strcpy(f.song->fileName, "tune.vnt");
        f.song->hasFile = c.hasFile;
        f.configuration->setCurrentDirectory(Configuration::SONGS, dir.path());
        if (c.modified) test::typeNote(f.history, *f.song, 48);
        // Queued before the quit runs. In "save as cancelled" the queue stays empty, which counts
        // as a dismissed dialog: no quit and no file.
        if (c.saveAsChosen) f.window.answers.push_back(FileChoice{dir.file("tune.vnt"), 0});
        f.messages.saveAnswer = c.saveAnswer;
        f.configuration->confirmAfterSaveChanges = c.askTwice;

        EXPECT_EQ(f.commands->confirmQuitting(f.messages), c.quits);
        std::vector<std::string> expected;
        if (c.modified) expected.push_back(SAVE_QUESTION);
        // The second question needs a quit that is still going ahead. "discarded, asked twice"
        // expects both texts, while "cancelled" has the same setting but stops after the first.
        if (c.quits && (!c.modified || c.askTwice)) expected.push_back(QUIT_QUESTION);
        EXPECT_EQ(f.messages.texts(), expected);
        EXPECT_EQ(std::filesystem::exists(dir.file("tune.vnt")), c.written);
        // Discarding lets the program quit but does not mark the history as saved; of the modified
        // cases, only those that wrote the file end up unmodified.
        EXPECT_EQ(f.history.modified(), c.modified && !c.written);
    }
}

TEST(UnsavedChanges, NewAndOpenSettleThemAndLeaveTheSongClean) {
    test::TempDir dir;
    CommandsFixture f;
    std::strcpy(f.song->title, "Other");
    // Saved under the title "Other" before the title changes to "Mine", so the title later tells
    // which song is loaded.
    ASSERT_TRUE(saveSong(*f.song, dir.file("other.vnt")));
    std::strcpy(f.song->fileName, "tune.vnt");
    std::strcpy(f.song->title, "Mine");
    test::typeNote(f.history, *f.song, 48);

    f.messages.saveAnswer = MessageButton::Cancel;
    f.commands->newSong();
    f.window.answers.push_back(FileChoice{dir.file("other.vnt"), 0});
    f.commands->open();
    EXPECT_STREQ(f.song->title, "Mine");
    EXPECT_EQ(f.messages.texts(), (std::vector<std::string>{SAVE_QUESTION, SAVE_QUESTION}));

    // A block file replaces nothing, so nothing is asked.
    f.messages.record.messages.clear();
    // No such file exists in the temporary folder, so opening it may report something; the check
    // therefore counts save questions instead of comparing the whole list.
    f.window.answers.push_back(FileChoice{dir.file("missing.vnb"), BLOCK_FILTER_INDEX});
    f.commands->open();
    const std::vector<std::string> blockTexts = f.messages.texts();
    EXPECT_EQ(std::count(blockTexts.begin(), blockTexts.end(), SAVE_QUESTION), 0);

    // This answer stays in force for the newSong call at the end too.
    f.messages.saveAnswer = MessageButton::Discard;
    f.window.answers.push_back(FileChoice{dir.file("other.vnt"), 0});
    f.commands->open();
    EXPECT_STREQ(f.song->title, "Other");
    EXPECT_FALSE(f.history.modified());
    EXPECT_EQ(f.window.title, "[other.vnt] Vantor Modular Music Creation Studio");

    // A fresh edit after the clean open must bring back the leading asterisk in the title.
    test::typeNote(f.history, *f.song, 50);
    EXPECT_EQ(f.commands->title(), "*[other.vnt] Vantor Modular Music Creation Studio");
    f.messages.record.messages.clear();
    f.commands->newSong();  // Discard, and nothing more is asked
    EXPECT_EQ(f.messages.texts(), (std::vector<std::string>{"Vantor: Save changes to other.vnt?"}));
    EXPECT_FALSE(f.history.modified());
    EXPECT_EQ(f.window.title, "[Untitled.vnt] Vantor Modular Music Creation Studio");
}

} // namespace
} // namespace vantor
