#pragma once
#include <functional>

namespace vantor {

class Configuration;
class Player;
class Song;

// The studio's audio output: `audioEnabled` and the current driver's start and stop around the
// user's work. User-interface thread.
class AudioSession {
public:
    // `pause` waits the given milliseconds (a real sleep unless a test passes its own).
    AudioSession(Song& song, Player& player, Configuration& configuration,
                 std::function<void(int)> pause = {});

    // Run whenever the focus returns to the view: when the output is meant to run, initialises the
    // current driver on first use (the player's work routine as its callback), opens its settings
    // dialog while it has none, and enables it. After a failure the output stays off until
    // something enables it again, so a missing sound card is reported once.
    void ensureAudio(void* window);
    // Enables the current driver; `audioEnabled` tells whether that worked.
    bool enableOutput();
    // `audioEnabled` := false and the driver stops.
    void disableOutput();
    // Quitting: the output stops.
    void quit() { disableOutput(); }
    // The view's window goes: an initialised driver is reset.
    void viewDestroyed();
    // The view object goes: the settings are written, the player stops, the output stops and the
    // driver's thread gets 256 ms to finish.
    void shutdown();

    bool audioEnabled = false;

    void pause(int milliseconds) const { pause_(milliseconds); }
    void setPause(std::function<void(int)> pause) { pause_ = std::move(pause); }

private:
    Song& song_;
    Player& player_;
    Configuration& configuration_;
    std::function<void(int)> pause_;
};

} // namespace vantor
