/*
 * Carries out the song commands of the menus: New, Open, Save, recording, settings and the
 * dialogs. run() dispatches a command that enabled() lets through. Commands that replace the song
 * first settle unsaved changes, then do the replacement inside quietSwitchOver(), where the audio
 * is off, and afterwards reset the undo history and the title. Saving and opening also note the
 * file's stamp, which a later Save compares to notice that something else has changed the file.
 */
#include "editor/song/song_commands.h"

#include <chrono>
#include <thread>

#include "config/configuration.h"
#include "config/default_directories.h"
#include "editor/autosave/autosave_info.h"
#include "editor/main_window/audio_switch.h"
#include "editor/pattern/pattern_editor.h"
#include "editor/song/file_names.h"
#include "editor/song/new_song.h"
#include "editor/main_window/lifecycle.h"
#include "editor/main_commands.h"
#include "editor/main_window/window_title.h"
#include "editor/undo/undo_step.h"
#include "engine/disk/file_stream.h"
#include "engine/system/messages.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"
#include "files/song_file.h"
#include "files/song_format.h"
#include "midi/midi_input.h"

namespace vantor {

namespace {
constexpr int32_t SWITCH_PAUSE_MS = 256;  // lets the audio thread finish what it was rendering

void sleepMs(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
} // namespace

SongCommands::SongCommands(const Parts& parts) : pause(sleepMs), parts_(parts) {}

bool SongCommands::isCommand(int command) const {
    switch (command) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_SAVE_TEMPLATE:
    case ID_RECORD:
    case ID_AUTOSTOP:
    case ID_SETTINGS:
    case ID_KEYBOARD_STANDARD:
    case ID_KEYBOARD_FRENCH:
    case ID_KEYBOARD_GERMAN:
    case ID_SONG_PROPERTIES:
    case ID_CPU_MONITOR:
    case ID_ABOUT:
    case ID_GREETINGS: return true;
    default: return false;
    }
}

bool SongCommands::enabled(int command) const {
    // These two depend on what the program was set up with; the other commands are available
    // whenever they are known. An unknown number gives false, which is also how run() turns it
    // away.
    if (command == ID_SETTINGS) return parts_.dialogs.hasSettingsDialog();
    if (command == ID_FILE_SAVE_TEMPLATE) return !parts_.templatePath.empty();
    return isCommand(command);
}

bool SongCommands::checked(int command) const {
    switch (command) {
    case ID_RECORD: return parts_.player.recording;
    case ID_AUTOSTOP: return parts_.configuration.autoStop();
    // The three layouts behave as a radio group over one stored mode, so at most one is checked.
    case ID_KEYBOARD_STANDARD: return parts_.configuration.keyboardMode == 0;
    case ID_KEYBOARD_FRENCH: return parts_.configuration.keyboardMode == 1;
    case ID_KEYBOARD_GERMAN: return parts_.configuration.keyboardMode == 2;
    default: return false;
    }
}

bool SongCommands::run(int command) {
    // The result tells whether the command was recognised and carried out here, not whether it
    // succeeded: a Save the user cancels still returns true.
    if (!enabled(command)) return false;
    switch (command) {
    case ID_FILE_NEW: newSong(); break;
    case ID_FILE_OPEN: open(); break;
    case ID_FILE_SAVE: save(); break;
    case ID_FILE_SAVE_AS: saveAs(); break;
    case ID_FILE_SAVE_TEMPLATE: saveAsTemplate(); break;
    case ID_RECORD: diskRecord(); break;
    case ID_AUTOSTOP: toggleAutoStop(); break;
    case ID_SETTINGS: settings(); break;
    case ID_KEYBOARD_STANDARD: setKeyboardLayout(0); break;
    case ID_KEYBOARD_FRENCH: setKeyboardLayout(1); break;
    case ID_KEYBOARD_GERMAN: setKeyboardLayout(2); break;
    case ID_SONG_PROPERTIES: songProperties(); break;
    case ID_CPU_MONITOR: parts_.dialogs.showCpuMonitor(); break;
    case ID_ABOUT: about(); break;
    case ID_GREETINGS: greetings(); break;
    default: return false;
    }
    return true;
}

std::string SongCommands::title() const {
    // Without a history the song counts as unmodified, here as in settleChanges().
    return mainWindowTitle(parts_.song, parts_.history && parts_.history->modified());
}

std::string SongCommands::songDirectory() const {
    return parts_.configuration.useCurrentDirectory(Configuration::SONGS);  // a default one is made now
}

void SongCommands::quietSwitchOver(const std::function<void()>& replace) {
    // The order matters. The parameter windows close while their machines still exist, the player
    // stops, and the first pause lets the current rendering end before the output is disabled.
    // Only after the second pause is the song replaced. The calling thread sleeps through both
    // pauses, 512 ms in all with the default sleep.
    parts_.window.closeParameterWindows();
    parts_.player.stop();
    pause(SWITCH_PAUSE_MS);
    // Read before disable(), so that resume() gives back the state the audio had and does not
    // start an output that was off.
    const bool wasEnabled = parts_.audio.audioEnabled;
    parts_.audio.disable();
    pause(SWITCH_PAUSE_MS);
    replace();
    // The old selection may point at a bus the new song does not fill. This also runs after a
    // failed load.
    parts_.song.editing.selectedGeneratorBus = 0;
    parts_.audio.resume(wasEnabled);
    parts_.window.redrawFull();
    parts_.window.songReplaced();
}

// Returns true when the caller may go on and lose the current song. `asked` reports whether the
// question was put at all, which lets the caller skip a second confirmation.
bool SongCommands::settleChanges(bool* asked) {
    if (asked) *asked = false;
    if (!parts_.history || !parts_.history->modified()) return true;
    if (asked) *asked = true;
    const std::string question = "Save changes to " + std::string(textOf(parts_.song.editing.fileName)) + "?";
    switch (parts_.song.messages().show(question, "Vantor", MessageStyle::SaveDiscardCancel, MessageIcon::Warning)) {
    // A save that fails or is cancelled keeps the changes unsaved, so the command waiting for the
    // answer is given up as well.
    case MessageButton::Save: return save();
    case MessageButton::Discard: return true;
    default: return false;
    }
}

bool SongCommands::answered(bool askedToSave) const {
    // Only a question that was really shown can stand in for \"Are you sure?\". An unmodified song
    // is therefore still confirmed, even with confirmAfterSaveChanges off.
    return askedToSave && !parts_.configuration.confirmAfterSaveChanges;
}

bool SongCommands::confirmAction(const char* caption, bool askedToSave) {
    if (answered(askedToSave)) return true;
    return parts_.song.messages().show("Are you sure?", caption, MessageStyle::YesNo, MessageIcon::Warning) ==
           MessageButton::Yes;
}

bool SongCommands::confirmQuitting(MessageSink& messages) {
    bool asked = false;
    // Cancel at the first question ends it here; the quit question follows only when the first
    // answer does not already count as consent.
    if (!settleChanges(&asked)) return false;
    return answered(asked) || confirmQuit(messages);
}

void SongCommands::makeNewSong() {
    if (parts_.configuration.newSongFromTemplate)
        makeTemplateSong(parts_.song, parts_.templatePath);
    else
        parts_.song.newSong();
}

void SongCommands::newSong() {
    bool asked = false;
    // Both questions come before the switch-over, so a refusal does not interrupt the sound.
    if (!settleChanges(&asked) || !confirmAction("New song", asked)) return;
    quietSwitchOver([this] { makeNewSong(); });
    // The new song belongs to no file, so the stamp of the previous one must not be compared with
    // it.
    forgetOnDisk();
    if (parts_.history) parts_.history->clear();
    parts_.window.setTitle(title());
}

void SongCommands::startWithNewSong() {
    // With no audio attached there is no rendering to wait for, so the pauses are left out and the
    // rest of the switch-over that still applies is repeated here. Nothing is asked in either
    // case.
    if (parts_.song.audioAttached) {
        quietSwitchOver([this] { makeNewSong(); });
    } else {
        makeNewSong();
        parts_.song.editing.selectedGeneratorBus = 0;
        parts_.window.redrawFull();
        parts_.window.songReplaced();
    }
    if (parts_.history) parts_.history->clear();
    parts_.window.setTitle(title());
}

void SongCommands::open() {
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = SONG_FILTER;
    request.directory = songDirectory();
    const std::optional<FileChoice> choice = parts_.dialogs.chooseFile(request);
    if (!choice) return;
    // A block goes to the clipboards and leaves the song in place, so this path returns before the
    // question about unsaved changes.
    if (choice->filterIndex == BLOCK_FILTER_INDEX) {
        parts_.editor.clipboards().loadBlock(choice->path);
        parts_.window.setTitle(title());
        return;
    }
    if (settleChanges()) openSong(choice->path);
}

// Asks nothing: the caller settles unsaved changes first, as open() does. The song is loaded with
// the audio off, and the result tells whether it was replaced.
bool SongCommands::openSong(const std::string& chosen) {
    // A relative path would leave the song directory behind, and Save would write elsewhere.
    const std::string path = absolutePath(chosen);
    bool loaded = false;
    quietSwitchOver([&] {
        Song& song = parts_.song;
        loaded = loadSong(song, path, parts_.configuration.showSongInformation);
        if (loaded) {
            const PathParts parts = splitPath(path);
            setText(song.editing.fileName, parts.name);
            if (parts.hasDirectory) parts_.configuration.setCurrentDirectory(Configuration::SONGS, parts.directory);
            // Must follow the new file name and directory, since songPath() is put together from
            // both.
            noteOnDisk();
        }
    });
    // A failed load leaves the song as it was, and its history with it.
    if (loaded && parts_.history) parts_.history->clear();
    if (loaded) parts_.window.showStatus("Song loaded: " + std::string(textOf(parts_.song.title)));
    parts_.window.setTitle(title());
    return loaded;
}

// Loads an autosave copy but gives the song the identity recorded in `info`, so a later Save goes
// to the song's own file and not to the copy.
bool SongCommands::recoverSong(const std::string& path, const AutosaveInfo& info) {
    bool loaded = false;
    quietSwitchOver([&] {
        Song& song = parts_.song;
        // The stream is told the song's own path before reading, or an empty one if the song never
        // had a file.
        FileStream file;
        if (!file.openRead(path, MAX_SONG_FILE_BYTES)) {
            song.messages().showWithDetail("Error reading file", path + ": " + fileErrorText(file.error()), "Error");
        } else if (file.setSongPath(info.hasFile ? joinPath(info.directory, info.fileName) : std::string());
                   readSong(song, file)) {
            loaded = true;
            setText(song.editing.fileName, info.fileName);
            song.editing.hasFile = info.hasFile;
            if (!info.directory.empty()) parts_.configuration.setCurrentDirectory(Configuration::SONGS, info.directory);
        }
    });
    if (loaded) forgetOnDisk();  // what the file held when the copy was made is not known
    if (loaded && parts_.history) {
        // The history is cleared first and the change noted afterwards, so the recovered song ends
        // up marked as modified.
        parts_.history->clear();
        parts_.history->noteUnrecordedChange();  // no file holds it
    }
    parts_.window.setTitle(title());
    return loaded;
}

// Built afresh from the current song directory and file name, so it follows any change to either.
std::string SongCommands::songPath() const { return joinPath(songDirectory(), textOf(parts_.song.editing.fileName)); }

void SongCommands::noteOnDisk() {
    // Call this only after a successful load or save, when the file and the song hold the same
    // content.
    notedPath_ = songPath();
    noted_ = fileStamp(notedPath_);
}

void SongCommands::forgetOnDisk() {
    notedPath_.clear();
    noted_.reset();
}

bool SongCommands::mayReplace(const std::string& path) {
    // A path other than the noted one, or a song without a stamp, has nothing to compare with and
    // passes without a question.
    if (path != notedPath_ || !noted_) return true;
    const std::optional<FileStamp> now = fileStamp(path);
    if (!now || *now == *noted_) return true;  // a file that is gone loses nothing
    const std::string question = std::string(textOf(parts_.song.editing.fileName)) +
                                 " has changed on disk since it was opened or saved.\n"
                                 "Save anyway and replace those changes?";
    return parts_.song.messages().show(question, "Vantor", MessageStyle::YesNo, MessageIcon::Warning) ==
           MessageButton::Yes;
}

bool SongCommands::save() {
    Song& song = parts_.song;
    // A song that has no file yet needs a name first, so Save becomes Save as and returns its
    // result.
    if (!song.editing.hasFile) return saveAs();
    const std::string path = songPath();
    if (!mayReplace(path)) return false;
    if (!saveSong(song, path)) return false;
    // The stamp is taken again after writing; otherwise the next Save would take this one for a
    // change made by something else.
    noteOnDisk();
    if (parts_.history) parts_.history->markSaved();
    parts_.window.setTitle(title());
    if (parts_.configuration.songSavedBox)
        song.messages().show("Song Saved", "Vantor", MessageStyle::Ok, MessageIcon::Information);
    else
        parts_.window.showStatus("Song Saved");
    return true;
}

// Writes the song to the template path without making that its file. The history is not marked as
// saved either, so changes still missing from the song's own file stay unsaved.
bool SongCommands::saveAsTemplate() {
    Song& song = parts_.song;
    const std::string& path = parts_.templatePath;
    if (path.empty()) return false;
    ensureDirectory(splitPath(path).directory);
    const bool hadFile = song.editing.hasFile;  // the song stays the file it was
    const bool saved = saveSong(song, path);
    song.editing.hasFile = hadFile;
    if (saved) parts_.window.showStatus("Template saved: New starts from this song");
    return saved;
}

bool SongCommands::saveAs() {
    Song& song = parts_.song;
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = SONG_FILTER;
    request.directory = songDirectory();
    // A song that has its file proposes that file, so Save as can rewrite it under its own name.
    request.proposedName =
        song.editing.hasFile ? std::string(textOf(song.editing.fileName))
                             : proposedSongName(textOf(song.title), textOf(song.editing.fileName));
    const std::optional<FileChoice> choice = parts_.dialogs.chooseFile(request);
    // Cancelling returns false, which settleChanges() passes on as a refusal.
    if (!choice) return false;
    bool saved = false;
    // Saving a block leaves `saved` false, because the song itself is still in no file. When Save
    // as was reached from the question about changes, the waiting command is therefore given up.
    if (choice->filterIndex == BLOCK_FILTER_INDEX) {
        parts_.editor.clipboards().saveBlock(choice->path);
    } else {
        // The extension is compared without regard to case: \"tune\" becomes \"tune.vnt\", while
        // \"tune.VNT\" stays as it is.
        const std::string path = withExtension(absolutePath(choice->path), ".vnt");
        const PathParts parts = splitPath(path);
        // Directory and name are set before noteOnDisk(), which derives the path to stamp from
        // them.
        parts_.configuration.setCurrentDirectory(Configuration::SONGS, parts.directory);
        setText(song.editing.fileName, parts.name);
        saved = saveSong(song, path);
        if (saved) noteOnDisk();
        if (saved && parts_.history) parts_.history->markSaved();
        if (saved) parts_.window.showStatus("Song Saved");
    }
    parts_.window.setTitle(title());
    parts_.window.redrawFull();
    return saved;
}

void SongCommands::diskRecord() {
    Player& player = parts_.player;
    // The command is a toggle: while a recording runs it ends it, and no dialog appears.
    if (player.recording) {
        player.stopRecording();
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = RECORD_FILTER;
    request.directory = songDirectory();
    request.defaultExtension = "wav";
    request.confirmOverwrite = true;
    const std::optional<FileChoice> choice = parts_.dialogs.chooseFile(request);
    if (choice) {
        // Each new attempt may report its own failure once.
        recordingFailureShown_ = false;
        // Only a name with no extension gets one: \"take\" becomes \"take.wav\", but \"take.raw\"
        // is kept.
        if (!player.startRecording(withDefaultExtension(choice->path, "wav")))
            parts_.song.messages().show("Error creating file", "Error");
    }
    parts_.song.setAutoStop(false);
}

// Meant to be called repeatedly: it does nothing until a recording has failed and its writer is
// done, then shows the message once.
void SongCommands::reportRecordingFailure() {
    Player& player = parts_.player;
    // The text is final once the recorder's writer has closed the file.
    if (!player.recordingFailed || recordingFailureShown_ || player.recorder.isWriting()) return;
    recordingFailureShown_ = true;
    std::string text;
    {
        // The lock covers only the copying of the text. It is released before the message box
        // opens, so the audio thread does not wait for the user's answer.
        std::lock_guard guard(parts_.song.songLock);  // the audio thread closed the recording
        text = player.recorder.failureText();
    }
    parts_.song.messages().show(text, "Error", MessageStyle::Ok, MessageIcon::Error);
}

// The state is read from the configuration but changed through the song, as diskRecord() does.
void SongCommands::toggleAutoStop() { parts_.song.setAutoStop(!parts_.configuration.autoStop()); }

void SongCommands::settings() {
    // Skins, audio and MIDI input are restarted only when the dialog was accepted; the window is
    // redrawn either way.
    if (parts_.dialogs.settings()) {
        parts_.window.reloadSkins();
        parts_.audio.resume(true);  // a driver not initialised yet starts when the view takes the focus
        parts_.configuration.midiInput().open();
    }
    parts_.window.redrawFull();
}

void SongCommands::setKeyboardLayout(int32_t mode) {
    // The range matches the three modes checked() knows. Choosing the current layout again writes
    // nothing.
    if (mode < 0 || mode > 2 || mode == parts_.configuration.keyboardMode) return;
    parts_.configuration.keyboardMode = mode;
    parts_.configuration.writeSettings();
}

void SongCommands::songProperties() {
    // The dialog writes every change at once; the whole visit is one step.
    Song& song = parts_.song;
    // The three texts are recorded before the dialog opens, while they still hold the old content
    // that undo has to bring back.
    UndoStep step(parts_.history, "Song Properties");
    step.record<BytesChange>(song.title, sizeof song.title, UNDO_REFRESH_SONG);
    step.record<BytesChange>(song.author, sizeof song.author, UNDO_REFRESH_SONG);
    step.record<BytesChange>(song.comments, sizeof song.comments, UNDO_REFRESH_SONG);
    parts_.dialogs.songProperties();
    parts_.window.redrawFull();
}

void SongCommands::about() {
    Configuration& c = parts_.configuration;
    // The dialog may change the flag, so the earlier value is kept and the settings are written
    // only if it differs.
    const bool shown = c.showAboutAtStartUp;
    parts_.dialogs.about(c.showAboutAtStartUp);
    if (c.showAboutAtStartUp != shown) c.writeSettings();  // stored at once, as the settings sheet's are
}

void SongCommands::greetings() {
    parts_.dialogs.greetings();
    parts_.window.redrawFull();
}

} // namespace vantor
