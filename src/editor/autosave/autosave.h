#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

class AutosaveStore;
class Configuration;
class Song;
class UndoHistory;

// When the copy of an unsaved song is written: once unsaved changes (the history's "modified since
// save") have waited the configured time (`autosaveSeconds`), never while a modal dialog is open,
// once for each state of the song.
// The copy goes as soon as nothing is unsaved. It is written on the user-interface thread while
// the song may play, reading the song as Save does. User-interface thread.
class Autosave {
public:
    using Clock = std::chrono::steady_clock;
    // Follows `history` from now on; both must outlive it.
    Autosave(Song& song, UndoHistory& history, Configuration& configuration, AutosaveStore& store);

    enum class Outcome { Nothing, Written, Removed, Failed };
    // The periodic update.
    Outcome tick(Clock::time_point now, bool modalOpen);
    // "Autosave failed: …" after a failed write.
    const std::string& failureText() const { return failure_; }
    // A recovered copy became this run's: the song as it stands is the copy.
    void adopted();
    // A clean quit: the copy goes.
    void quit();

private:
    Song& song_;
    UndoHistory& history_;
    uint64_t revision_ = 0;            // moves on with every change of the history
    Configuration& configuration_;
    AutosaveStore& store_;
    std::optional<Clock::time_point> dueAt_;
    std::optional<uint64_t> written_;  // the revision the copy holds
    std::string failure_;
};

} // namespace vantor
