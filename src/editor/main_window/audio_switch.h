#pragma once

namespace vantor {

class Configuration;
class DriverMessageFilter;
class Song;

// Whether the audio output is meant to run (`audioEnabled`), and turning the current driver's output
// off and on around commands that replace the song. User-interface thread.
class AudioSwitch {
public:
    AudioSwitch(Song& song, Configuration& configuration, DriverMessageFilter* driverMessages = nullptr)
        : song_(&song), configuration_(&configuration), driverMessages_(driverMessages) {}

    // Starts the current driver's output; `audioEnabled` tells whether it runs.
    bool enable();
    // Stops the output; `audioEnabled` := false.
    void disable();
    // Back after a command that turned the output off, given whether it was meant to run before.
    // Output that failed before stays off (its failure was shown), and a driver not initialised
    // yet is left to the next focus of the view.
    void resume(bool wasEnabled);

    bool audioEnabled = false;

private:
    Song* song_;
    Configuration* configuration_;
    DriverMessageFilter* driverMessages_;
};

} // namespace vantor
