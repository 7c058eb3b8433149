#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

class AutosaveStore;
class Configuration;
class Song;
class SongChanges;

// When the copy of an unsaved song is written: once unsaved changes have waited the configured
// time (`autosaveSeconds`), never while a modal dialog is open, once for each state of the song.
// The copy goes as soon as nothing is unsaved. It is written on the user-interface thread while
// the song may play, reading the song as Save does. User-interface thread.
class Autosave {
public:
    using Clock = std::chrono::steady_clock;
    Autosave(Song& song, SongChanges& changes, Configuration& configuration, AutosaveStore& store);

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
    SongChanges& changes_;
    Configuration& configuration_;
    AutosaveStore& store_;
    std::optional<Clock::time_point> dueAt_;
    std::optional<uint64_t> written_;  // the revision the copy holds
    std::string failure_;
};

} // namespace vantor
