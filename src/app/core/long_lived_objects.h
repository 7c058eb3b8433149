#pragma once
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/song/engine_settings.h"
#include "engine/song/machine_factory.h"
#include "engine/system/messages.h"

namespace vantor {

class Song;
class Player;
class Resampler;
class Configuration;
class SettingsStore;
class PluginHost;
class PluginCatalogue;
class LibraryProber;
class CachedProber;

// Every built-in machine type, for the Song's factory; with a plug-in host also native plug-ins.
MachineFactory studioMachineFactory();
MachineFactory studioMachineFactory(PluginHost& pluginHost);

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
    // The native plug-ins' shared host callbacks and the map through which songs find libraries.
    PluginHost& pluginHost() { return *pluginHost_; }
    // The plug-in libraries found in the configured directories; filling it fills the path map.
    PluginCatalogue& catalogue() { return *catalogue_; }
    // Reads the settings when they are not read yet.
    void readSettings();
    // Reads the settings when they are not read yet, then builds the catalogue from the current
    // plug-in and VST directories (nothing when it is built); waits for a build started in the
    // background. A song that names a plug-in library builds it before its first look-up, so a
    // song without plug-ins never costs a scan.
    void buildCatalogue();
    // Reads the settings, then builds the catalogue on a thread of its own, off the user's way;
    // its first use waits for it. Nothing when it is built or being built.
    void buildCatalogueInBackground();
    // "Refresh": frees and builds the catalogue again, loading again the libraries that were not
    // plug-ins (one may load now that what it needs is installed).
    void refreshCatalogue();
    // The configured plug-in and VST directories that do not exist, as lines to show the user.
    std::vector<std::string> missingPluginDirectories() const;
    // The directories the VST catalogue scans: where Linux keeps VST 2 plug-ins, then "VstDir".
    std::vector<std::string> vstDirectories() const;

private:
    MessageSink* messages_;
    EngineSettings settings_;
    std::unique_ptr<PluginHost> pluginHost_;
    MachineFactory factory_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Song> song_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<Configuration> configuration_;
    std::unique_ptr<Resampler> resampler_;
    std::unique_ptr<LibraryProber> nativeScanner_;  // a child process per library
    std::unique_ptr<CachedProber> nativeProber_;    // the scan cache in front of it
    std::unique_ptr<LibraryProber> vstScanner_;
    std::unique_ptr<CachedProber> vstProber_;
    std::unique_ptr<LibraryProber> lv2Scanner_;
    std::unique_ptr<CachedProber> lv2Prober_;
    std::unique_ptr<PluginCatalogue> catalogue_;
    std::thread builder_;  // a background build while it runs
};

} // namespace vantor
