/*
 * Decides at each tick whether the autosave copy is written, removed or left alone, and leaves the
 * file work to the store. A counter moved by the history's observer is compared with the revision
 * the copy holds.
 */
#include "editor/autosave/autosave.h"

#include "config/configuration.h"
#include "editor/autosave/autosave_store.h"
#include "editor/undo/undo_history.h"
#include "engine/disk/safe_file.h"
#include "engine/song/song.h"
#include "engine/song/text_field.h"

namespace vantor {

Autosave::Autosave(Song& song, UndoHistory& history, Configuration& configuration, AutosaveStore& store)
    : song_(song), history_(history), configuration_(configuration), store_(store) {
    history_.addObserver([this](uint32_t) { ++revision_; });
}

Autosave::Outcome Autosave::tick(Clock::time_point now, bool modalOpen) {
    if (!store_.enabled() || modalOpen) return Outcome::Nothing;
    if (!history_.modified()) {
        dueAt_.reset();
        written_.reset();
        if (!store_.hasCopy()) return Outcome::Nothing;
        store_.removeCopy();
        return Outcome::Removed;
    }
    const uint64_t revision = revision_;
    if (written_ == revision) return Outcome::Nothing;
    // The wait starts at the first tick that sees an unwritten change, and later edits do not
    // extend it: with 60 seconds configured, a change seen at second 0 is written by the first
    // tick from second 60 on.
    if (!dueAt_) dueAt_ = now + std::chrono::seconds(configuration_.autosaveSeconds);
    if (now < *dueAt_) return Outcome::Nothing;
    // Cleared before the write, so a failed write is tried again only after another full wait.
    dueAt_.reset();

    AutosaveInfo info;
    info.fileName = std::string(textOf(song_.fileName));
    info.directory = configuration_.currentDirectory(Configuration::SONGS).value_or("");
    info.hasFile = song_.hasFile;
    info.title = std::string(textOf(song_.title));
    int error = 0;
    if (!store_.write(song_, info, error)) {
        failure_ = "Autosave failed: " + fileErrorText(error);
        return Outcome::Failed;
    }
    written_ = revision;
    return Outcome::Written;
}

void Autosave::adopted() {
    written_ = revision_;
    dueAt_.reset();
}

void Autosave::quit() { store_.removeFolder(); }

} // namespace vantor
