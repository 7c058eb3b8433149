#pragma once
#include <memory>

#include "engine/engine_settings.h"
#include "engine/machine_factory.h"
#include "engine/messages.h"

namespace vantor {

class Song;
class Player;
class Resampler;
class Configuration;
class SettingsStore;

// Every machine type the studio can build, for the Song's factory.
MachineFactory studioMachineFactory();

// The owner of the long-lived objects. They are created in the order Song, Player, Configuration,
// Resampler tables, and destroyed in the same order (Song first), as the studio has always done; every
// driver is disabled before anything goes.
class Studio {
public:
    // The settings live in the per-user settings file.
    explicit Studio(MessageSink& messages);
    Studio(MessageSink& messages, std::unique_ptr<SettingsStore> store);
    ~Studio();
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    Song& song() { return *song_; }
    Player& player() { return *player_; }
    Configuration& configuration() { return *configuration_; }
    SettingsStore& store() { return *store_; }
    EngineSettings& settings() { return settings_; }
    MessageSink& messages() { return *messages_; }
    const MachineFactory& factory() const { return factory_; }
    Resampler& resampler() { return *resampler_; }

private:
    MessageSink* messages_;
    MachineFactory factory_;
    EngineSettings settings_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Song> song_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<Configuration> configuration_;
    std::unique_ptr<Resampler> resampler_;
};

} // namespace vantor
