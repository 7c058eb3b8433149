/*
 * Checks the way of unsaved work from an edit to a copy on disk and back into a later run.
 * `Autosave::tick` gets the time as an argument, so waits are played through without sleeping; it
 * writes through an `AutosaveStore`, which keeps one folder per run. A store destroyed without
 * `quit()` stands for a run that died: its folder stays, and a later store can claim it.
 * `offerRecovery` asks the user about such a copy and hands it to a loader. Copies are judged by
 * comparing them with the bytes a normal save of the same song gives.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "editor/audio_thread.h"
#include "editor/autosave/autosave.h"
#include "editor/autosave/autosave_store.h"
#include "editor/autosave/recovery.h"
#include "editor/song_commands_fixture.h"
#include "engine/disk/file_stream.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"
#include "machines/builtin_effects.h"
#include "sampler/sampler.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = Autosave::Clock;

// Saves into a memory stream with the same writer as a song file, giving the bytes that a copy
// must match exactly.
std::vector<uint8_t> songBytes(const Song& song) {
    FileStream file;
    file.createMemory();
    EXPECT_TRUE(writeSong(song, file));
    return file.written();
}

// Edits that reach the song file: a title and the tempo, then a note typed into the history.
void editSong(test::CommandsFixture& f, uint8_t note) {
    setText(f.song->title, "Work in progress");
    f.song->setTempo(140, f.song->ticksPerBeat);
    test::typeNote(f.history, *f.song, note);
}

// The order of the members matters: the folder name comes from `dir`, the store takes the folder,
// and `autosave` takes the store. Destruction runs the other way, so the temporary directory goes
// last.
struct AutosaveFixture : test::CommandsFixture {
    AutosaveFixture() { configuration->autosaveSeconds = 60; }
    test::TempDir dir;
    std::string folder = dir.file("autosave");
    AutosaveStore store{folder};
    Autosave autosave{*song, history, *configuration, store};
    std::string copyPath() const { return store.ownFolder() + "/song.vnt"; }
};

TEST(Autosave, WritesChangesOnceTheyHaveWaitedNeverUnderAModalDialogAndRemovesThemWhenSaved) {
    AutosaveFixture f;
    const Clock::time_point t0 = Clock::now();
    EXPECT_EQ(f.autosave.tick(t0, false), Autosave::Outcome::Nothing);  // nothing unsaved
    EXPECT_FALSE(fs::exists(f.folder));

    editSong(f, 48);
    // This tick is the first to see the edit and starts the wait of 60 seconds. At 59 it is too
    // early, at 61 it is due but held back by the dialog, and at 62 it is written.
    EXPECT_EQ(f.autosave.tick(t0, false), Autosave::Outcome::Nothing);
    EXPECT_EQ(f.autosave.tick(t0 + 59s, false), Autosave::Outcome::Nothing);
    EXPECT_EQ(f.autosave.tick(t0 + 61s, true), Autosave::Outcome::Nothing);  // a dialog is open
    EXPECT_EQ(f.autosave.tick(t0 + 62s, false), Autosave::Outcome::Written);
    EXPECT_EQ(test::readFile(f.copyPath()), songBytes(*f.song));
    EXPECT_EQ(f.autosave.tick(t0 + 600s, false), Autosave::Outcome::Nothing);  // that state is written

    editSong(f, 50);
    const Clock::time_point t1 = t0 + 700s;
    // The second edit has a wait of its own, counted from this tick and not from the earlier
    // write; exactly 60 seconds later is enough.
    EXPECT_EQ(f.autosave.tick(t1, false), Autosave::Outcome::Nothing);
    EXPECT_EQ(f.autosave.tick(t1 + 60s, false), Autosave::Outcome::Written);
    EXPECT_EQ(test::readFile(f.copyPath()), songBytes(*f.song));
    const AutosaveInfo info = readAutosaveInfo(f.store.ownFolder());
    EXPECT_EQ(info.title, "Work in progress");
    EXPECT_EQ(info.fileName, "Untitled.vnt");

    // Once the history counts as saved the copy has no more use, so the next tick removes it
    // without any wait.
    f.history.markSaved();
    EXPECT_EQ(f.autosave.tick(t1 + 61s, false), Autosave::Outcome::Removed);
    EXPECT_FALSE(fs::exists(f.copyPath()));
    // Kept in a local because the path is still needed after `quit()`, to see that the folder is
    // gone.
    const std::string own = f.store.ownFolder();
    EXPECT_TRUE(fs::is_directory(own));  // still this run's
    f.autosave.quit();
    EXPECT_FALSE(fs::exists(own));
}

// A machine that notes the song file each stream it is written into stands for.
struct SongPathWitness final : Machine {
    SongPathWitness(Song& song, std::vector<std::string>& seen)
        : Machine(song, MACHINE_DUMMY, MODE_EFFECT, "W"), seen(&seen) {}
    const char* GetName() const override { return "Witness"; }
    // Notes the path, then lets the base class write as usual, so the song written with this
    // machine in it stays complete.
    bool SaveData(FileStream& file, std::array<float, MAX_CONNECTIONS> wireVolumes) override {
        seen->push_back(file.songPath());
        return Machine::SaveData(file, wireVolumes);
    }
    std::vector<std::string>* seen;
};

// Machines name the files they keep relative to the song's own file, in its copy too.
TEST(Autosave, TheCopyStandsForTheSongsOwnFile) {
    for (const bool hasFile : {true, false}) {
        AutosaveFixture f;
        std::vector<std::string> seen;
        f.song->placeMachine(std::make_unique<SongPathWitness>(*f.song, seen), 10, 10);
        setText(f.song->editing.fileName, "tune.vnt");
        f.song->editing.hasFile = hasFile;
        f.configuration->setCurrentDirectory(Configuration::SONGS, "/music");
        editSong(f, 50);
        // The first tick, dated an hour back, starts the wait; the one at the present time is then
        // long overdue and writes at once.
        f.autosave.tick(Clock::now() - 1h, false);
        ASSERT_EQ(f.autosave.tick(Clock::now(), false), Autosave::Outcome::Written);
        // One entry means the machine was saved exactly once. Without `hasFile` the path is empty
        // even though a file name is set.
        EXPECT_EQ(seen, std::vector<std::string>{hasFile ? "/music/tune.vnt" : ""}) << hasFile;
    }
}

TEST(Autosave, AFailedWriteIsReportedAndTriedAgain) {
    AutosaveFixture f;
    // An ordinary file at the folder's path keeps the directory from being created, which makes
    // the write fail.
    std::ofstream(f.folder) << "a file where the folder belongs";
    test::typeNote(f.history, *f.song, 48);
    const Clock::time_point t0 = Clock::now();
    f.autosave.tick(t0, false);
    EXPECT_EQ(f.autosave.tick(t0 + 60s, false), Autosave::Outcome::Failed);
    // `rfind` with position 0 can match only at the start, so this tests the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(f.autosave.failureText().rfind("Autosave failed: ", 0), 0u) << f.autosave.failureText();
    fs::remove(f.folder);
    // The edit is still unsaved after the failure, so with the obstacle gone the ticks lead to a
    // write without any new edit.
    f.autosave.tick(t0 + 61s, false);
    EXPECT_EQ(f.autosave.tick(t0 + 121s, false), Autosave::Outcome::Written);
}

// A run that ends without quitting keeps its lock only while it lives; the next start finds its copy.
TEST(AutosaveStore, CopiesOfRunsThatDiedAreFoundNewestFirstAndDeclinedTwiceBeforeTheyGo) {
    test::TempDir dir;
    test::SongFixture song;
    const std::string folder = dir.file("autosave");
    AutosaveInfo info{"tune.vnt", "/music", true, "Tune", false};
    std::string older, newer;
    {
        AutosaveStore first(folder), second(folder), empty(folder);
        int error = 0;
        ASSERT_TRUE(first.write(*song.song, info, error)) << error;
        ASSERT_TRUE(second.write(*song.song, info, error));
        ASSERT_TRUE(empty.write(*song.song, info, error));
        empty.removeCopy();  // a run that had nothing unsaved when it died
        older = first.ownFolder();
        newer = second.ownFolder();
        // Sets the first copy's time an hour back, since two files written in quick succession
        // could carry times too close to tell which is newer.
        fs::last_write_time(older + "/song.vnt", fs::file_time_type::clock::now() - 1h);

        AutosaveStore starting(folder);
        // The claim must fail here, or a second running instance could take the copy of a run that
        // is still working.
        EXPECT_FALSE(starting.claimLeftCopy());  // all three runs are still going
    }
    AutosaveStore starting(folder);
    std::optional<LeftCopy> copy = starting.claimLeftCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->folder, newer);
    EXPECT_EQ(copy->info, info);
    // Counts the entries in the folder: the older and the newer copy. The claim itself adds no
    // folder for the new run.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);  // the empty one went
    {
        // This store ends with its block without declining, so the older copy stays on disk, as
        // the last check of the test confirms.
        AutosaveStore other(folder);
        std::optional<LeftCopy> next = other.claimLeftCopy();  // the newest is claimed: the other is offered
        ASSERT_TRUE(next);
        EXPECT_EQ(next->folder, older);
    }

    // The first decline only marks the copy and gives up the claim, which is why another store can
    // claim the same folder on the next line.
    starting.decline(*copy);
    copy = AutosaveStore(folder).claimLeftCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->folder, newer);
    EXPECT_TRUE(copy->info.declined);
    // This time the info says it was declined before, so the same call deletes the folder.
    starting.decline(*copy);
    EXPECT_FALSE(fs::exists(newer));
    EXPECT_TRUE(fs::exists(older));
}

TEST(AutosaveInfo, SurvivesAnyTextAndReadsBackWhatItWrote) {
    // Backslashes, line breaks and an equals sign are the characters that could be confused with
    // the text's own syntax of `key=value` lines; they must come back unchanged.
    const AutosaveInfo odd{"a\\b\nc.vnt", "/dir with\nbreak\\", false, "title\r\n=x", true};
    AutosaveInfo back;
    ASSERT_TRUE(parseAutosaveInfo(formatAutosaveInfo(odd), back));
    EXPECT_EQ(back, odd);

    AutosaveInfo damaged;
    // A line without an equals sign, an empty key, a flag with an unknown value and an overlong
    // title ending in a lone backslash do not make the parse fail: the flag stays false and the
    // title is cut to `MAX_INFO_VALUE`.
    EXPECT_TRUE(parseAutosaveInfo("garbage\n=\nhasFile=yes\ntitle=" + std::string(5000, 'x') + "\\", damaged));
    EXPECT_FALSE(damaged.hasFile);
    EXPECT_EQ(damaged.title.size(), MAX_INFO_VALUE);
    // One character over the limit for the whole text, however, rejects it altogether.
    EXPECT_FALSE(parseAutosaveInfo(std::string(MAX_INFO_TEXT + 1, 'x'), damaged));
}

// The song of a run that died comes back byte for byte, with its file name and folder, and unsaved.
TEST(Recovery, YesRestoresTheSongAndNoKeepsTheCopyForOneMoreStart) {
    test::TempDir dir;
    const std::string folder = dir.file("autosave");
    std::vector<uint8_t> before;
    {
        test::CommandsFixture run;
        editSong(run, 60);
        setText(run.song->editing.fileName, "tune.vnt");
        run.song->editing.hasFile = true;
        run.configuration->setCurrentDirectory(Configuration::SONGS, "/music");
        AutosaveStore store(folder);
        Autosave autosave(*run.song, run.history, *run.configuration, store);
        autosave.tick(Clock::now() - 1h, false);
        ASSERT_EQ(autosave.tick(Clock::now(), false), Autosave::Outcome::Written);
        before = songBytes(*run.song);
    }  // the run dies: its store goes without quitting

    // No has to come first: it leaves the copy marked as declined, and the second start must still
    // find it to answer Yes.
    for (MessageButton answer : {MessageButton::No, MessageButton::Yes}) {
        SCOPED_TRACE(answer == MessageButton::Yes ? "Yes" : "No");
        test::CommandsFixture next;
        next.messages.answer = answer;
        AutosaveStore store(folder);
        const bool recovered = offerRecovery(store, next.messages, [&](const std::string& path, const AutosaveInfo& info) {
            return next.commands->recoverSong(path, info);
        });
        ASSERT_FALSE(next.messages.texts().empty());
        // Only the start of the question is compared, because the text goes on with when the copy
        // was written.
        EXPECT_EQ(next.messages.texts().front().rfind("Vantor: Recover the song you were working on?\n\n"
                                                      "'Work in progress' (tune.vnt), autosaved ", 0),
                  0u)
            << next.messages.texts().front();
        EXPECT_EQ(recovered, answer == MessageButton::Yes);
        if (!recovered) {
            EXPECT_NE(songBytes(*next.song), before);
            continue;
        }
        EXPECT_EQ(songBytes(*next.song), before);
        EXPECT_STREQ(next.song->editing.fileName, "tune.vnt");
        EXPECT_TRUE(next.song->editing.hasFile);
        EXPECT_EQ(*next.configuration->currentDirectory(Configuration::SONGS), "/music");
        // The recovered song counts as unsaved, since its own file lacks this work, yet there is
        // no step to undo; the star in the window title shows the same state.
        EXPECT_TRUE(next.history.modified());
        EXPECT_FALSE(next.history.canUndo());
        EXPECT_EQ(next.window.title, "*[tune.vnt] Vantor Modular Music Creation Studio");
        EXPECT_EQ(next.pauses.size(), 2u);  // the quiet switch-over
        EXPECT_EQ(store.ownFolder().empty(), false);  // the copy is this run's now
        // While this run holds the recovered copy, another start must not be offered it.
        EXPECT_FALSE(AutosaveStore(folder).claimLeftCopy());
    }
}

// Yes with a load that fails is no "No": the copy stays as it was, even one declined before.
TEST(Recovery, AFailedRecoveryKeepsTheCopyToBeOfferedAgain) {
    test::TempDir dir;
    test::SongFixture song;
    const std::string folder = dir.file("autosave");
    // The last field marks the copy as already declined. If a failed load counted as a No, the
    // first attempt would delete the copy and the second would find nothing.
    const AutosaveInfo info{"tune.vnt", "/music", true, "Tune", true};
    {
        AutosaveStore died(folder);
        int error = 0;
        ASSERT_TRUE(died.write(*song.song, info, error)) << error;
    }
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        test::CommandsFixture next;
        next.messages.answer = MessageButton::Yes;
        AutosaveStore store(folder);
        int loads = 0;
        EXPECT_FALSE(offerRecovery(store, next.messages, [&](const std::string&, const AutosaveInfo&) {
            ++loads;
            return false;
        }));
        EXPECT_EQ(loads, 1);
        // An empty own folder shows that the store let go of the copy after the failed load, so it
        // can be claimed again.
        EXPECT_TRUE(store.ownFolder().empty());
    }
    std::optional<LeftCopy> copy = AutosaveStore(folder).claimLeftCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->info, info);
}

// The copy is written while an audio thread renders the song, reading it as Save does (run under
// ThreadSanitizer by `make test`).
TEST(AutosaveWhilePlaying, CopiesBesideARenderingAudioThreadReadBackWhole) {
    AutosaveFixture f;
    Song& song = *f.song;
    // Builds a sounding chain, sampler to delay to slot 0, so that the audio thread has real work
    // while the song is being written.
    const int32_t sampler = song.placeMachine(std::make_unique<Sampler>(song), 0, 0);
    const int32_t delay = song.placeMachine(std::make_unique<Delay>(song), 0, 0);
    ASSERT_TRUE(song.connect(sampler, delay));
    ASSERT_TRUE(song.connect(delay, 0));
    WaveLayer& layer = song.instruments[0].layers[0];
    layer.length = 1 << 15;
    layer.dataLeft.reset(new int16_t[layer.length]);
    // Gives a repeating ramp from -10000 to 9999, which fits 16 bits: frame 0 is -10000, and frame
    // 207 is 20079 % 20000 - 10000 = -9921.
    for (uint32_t i = 0; i < layer.length; ++i) layer.dataLeft[i] = static_cast<int16_t>((i * 97) % 20000 - 10000);
    song.generatorBus[0] = static_cast<uint8_t>(sampler);
    for (int32_t line = 0; line < 16; line += 4) song.cell(0, line, 0) = PatternEntry{48, 0, 0, 0, 0};

    // Set by hand because no driver runs here; it has to be in place before the thread starts and
    // is cleared only after the thread has ended.
    song.audioAttached = true;
    f.player->start(0);
    test::AudioThread audio(*f.player);
    // Makes sure that rendering is really under way; otherwise the copies might be written before
    // the thread's first chunk.
    audio.waitForChunks(2);
    Clock::time_point now = Clock::now();
    for (int round = 0; round < 5; ++round) {
        {
            UndoStep step(f.history, "Song Properties");  // an edit the audio thread never reads
            // The step records the title's first character before it is overwritten. The block
            // closes the step before the tick looks for changes.
            step.field(song.title[0], UNDO_REFRESH_SONG);
            song.title[0] = static_cast<char>('A' + round);
        }
        f.autosave.tick(now, false);
        now += 60s;
        ASSERT_EQ(f.autosave.tick(now, false), Autosave::Outcome::Written) << f.autosave.failureText();
    }
    // The thread is joined before the player stops and the song is saved again for the comparison,
    // so nothing else touches the song then.
    audio.stop();
    f.player->stop();
    song.audioAttached = false;
    EXPECT_EQ(test::readFile(f.copyPath()), songBytes(song));
}

} // namespace
} // namespace vantor
