#pragma once
#include <string>

namespace vantor {

class Configuration;
class DriverMessageFilter;
class MessageSink;
class Player;
class Song;

// The long-lived objects the studio's windows and their models work on. They outlive every window.
struct StudioContext {
    Song& song;
    Player& player;
    Configuration& configuration;
    MessageSink& messages;
    // The filter in `messages` that shows an audio driver's failure once (none in tests).
    DriverMessageFilter* driverMessages = nullptr;
    // Where copies of unsaved songs go (config/default_directories.h); empty: none are written.
    std::string autosaveDirectory = {};
    // The song New starts from once saved with "Save as Template"; empty: the starter song always.
    std::string templatePath = {};
};

} // namespace vantor
