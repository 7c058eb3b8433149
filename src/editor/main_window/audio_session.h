#pragma once
#include <functional>

namespace vantor {

class AudioSwitch;
class Configuration;
class Player;

// The studio's audio output around the user's work: started when the view takes the focus, stopped
// at quit. `audioEnabled` is the switch's, which the song commands share. User-interface thread.
class AudioSession {
public:
    // `pause` waits the given milliseconds (a real sleep unless a test passes its own).
    AudioSession(AudioSwitch& output, Player& player, Configuration& configuration,
                 std::function<void(int)> pause = {});

    // Run whenever the focus returns to the view: when the output is meant to run, initialises the
    // current driver on first use (the player's work routine as its callback), opens its settings
    // dialog while it has none, and enables it. After a failure the output stays off until
    // something enables it again, so a missing sound card is reported once. The MIDI devices open
    // each time.
    void ensureAudio(void* window);
    // Quitting: the output stops and the MIDI devices close.
    void quit();
    // The view's window goes: an initialised driver is reset.
    void viewDestroyed();
    // The view object goes: the settings are written, the player stops, the output stops and the
    // driver's thread gets 256 ms to finish.
    void shutdown();

    bool audioEnabled() const;
    void setAudioEnabled(bool meantToRun);
    AudioSwitch& output() { return output_; }
    void setPause(std::function<void(int)> pause) { pause_ = std::move(pause); }

private:
    AudioSwitch& output_;
    Player& player_;
    Configuration& configuration_;
    std::function<void(int)> pause_;
};

} // namespace vantor
