#pragma once

namespace vantor {

class Configuration;
class MessageSink;
class Player;
class Song;

// The long-lived objects the studio's windows and their models work on. They outlive every window.
struct StudioContext {
    Song& song;
    Player& player;
    Configuration& configuration;
    MessageSink& messages;
};

} // namespace vantor
