#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editor/main_window/song_window.h"
#include "files/file_stamp.h"

namespace vantor {

class AudioSwitch;
class Configuration;
class MessageSink;
class PatternEditor;
class Player;
class Song;
class UndoHistory;
struct AutosaveInfo;

// The commands that act on the song as a whole: New, Open, Save, Save as, disk recording,
// AutoStop, settings, keyboard layout, and the small dialogs of the main menu. Every command runs on
// the user-interface thread; messages go to the song's message sink.
class SongCommands {
public:
    struct Parts {
        Song& song;
        Player& player;
        Configuration& configuration;
        AudioSwitch& audio;
        SongWindow& window;
        SongDialogs& dialogs;
        PatternEditor& editor;  // its clipboards hold the block that the block filter reads and writes
        UndoHistory* history = nullptr;  // cleared by New and Open, marked saved by Save
        std::string templatePath = {};   // the song New starts from when the user saved one
    };
    explicit SongCommands(const Parts& parts);

    // Runs a command by number (editor/main_commands.h); false for a number that is not a song command or is disabled.
    bool run(int command);
    bool isCommand(int command) const;
    bool enabled(int command) const;
    // Pressed or ticked: Record while recording, AutoStop while on, the active keyboard layout.
    bool checked(int command) const;

    void newSong();
    void open();
    // True when the song was written. A file changed on disk since it was opened or saved (another
    // program wrote it) is replaced only when the user says so.
    bool save();
    bool saveAs();
    // "Save as Template": the song as it stands becomes what New starts from; the song keeps its file.
    bool saveAsTemplate();
    void diskRecord();
    void toggleAutoStop();
    void settings();
    void setKeyboardLayout(int32_t mode);  // 0 Standard, 1 French, 2 German
    void songProperties();
    void about();
    void greetings();

    // Open with the song file given (the command line's song, a chosen file): the quiet switch-over
    // with the loader. False when the file did not load.
    bool openSong(const std::string& path);

    // "Save changes to NAME?" (Save / Discard / Cancel) while the song holds unsaved changes, before
    // anything replaces it. True when the command may go on: saved, discarded, or nothing unsaved.
    // `asked`, when given, tells whether the question was put.
    bool settleChanges(bool* asked = nullptr);
    // "Are you sure?" with `caption` unless "Save changes?" was asked for the same action (the
    // "ConfirmAfterSaveChanges" setting asks both). True when the action goes on.
    bool confirmAction(const char* caption, bool askedToSave);
    // Quitting: "Save changes?" when there are any, then "Are you sure?" as above, asked through
    // `messages` (the main window's). True to quit.
    bool confirmQuitting(MessageSink& messages);

    // The song the studio starts with when it opens none: what New makes, without the pauses while
    // the output is not running yet.
    void startWithNewSong();

    // A copy of an unsaved song left by an earlier run replaces the song (the quiet switch-over): it
    // takes back the file name and songs folder it had and stays unsaved. False when it did not load.
    bool recoverSong(const std::string& path, const AutosaveInfo& info);

    // The periodic update: a disk recording that stopped by itself because the file could not take
    // more (disk full, the largest WAV size) is reported, once.
    void reportRecordingFailure();

    // The main window's title for the current file name, marked while changes are unsaved.
    std::string title() const;

    // The pause of the quiet switch-over, in milliseconds (tests pass one that only records).
    std::function<void(int32_t)> pause;

private:
    // Whether "Save changes?" asked for this action settles it (no "Are you sure?" after it).
    bool answered(bool askedToSave) const;
    // What New puts in place: the template song, or the Master alone when the setting says so.
    void makeNewSong();
    // Stops playback and the output around `replace`, then brings everything back.
    void quietSwitchOver(const std::function<void()>& replace);
    std::string songDirectory() const;
    // Where Save writes: the songs folder and the file name.
    std::string songPath() const;
    // The song file as it is now on disk is the one the song was read from or written to.
    void noteOnDisk();
    void forgetOnDisk();
    // Whether Save may write `path`: unchanged since noted, or the user accepts replacing it.
    bool mayReplace(const std::string& path);

    Parts parts_;
    std::string notedPath_;
    std::optional<FileStamp> noted_;
    bool recordingFailureShown_ = false;
};

} // namespace vantor
