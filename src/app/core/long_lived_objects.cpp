/*
 * Builds, connects and takes down the objects a studio program keeps for its whole run. The
 * constructor goes from the plug-in host and machine factory to the song, player and
 * configuration, then connects MIDI and the audio drivers, and last prepares the plug-in catalogue
 * without filling it. The catalogue is filled by the first look-up that needs it, by a direct
 * call, or on a background thread, which the other methods join before touching it. The destructor
 * stops whatever feeds the player before the song goes.
 */
#include "app/core/long_lived_objects.h"

#include <sys/stat.h>

#include "audio/audio_driver.h"
#include "audio/jack_output_driver.h"
#include "config/configuration.h"
#include "config/default_directories.h"
#include "config/settings_file.h"
#include "config/vst_search_path.h"
#include "engine/player/player.h"
#include "engine/song/song.h"
#include "machines/builtin_effects.h"
#include "machines/dummy.h"
#include "midi/midi_input.h"
#include "plugins/catalogue/child_scan_prober.h"
#include "plugins/catalogue/plugin_catalogue.h"
#include "plugins/native/plugin_host.h"
#include "plugins/native/plugin_machine.h"
#include "plugins/catalogue/scan_cache.h"
#include "plugins/lv2/lv2_bundles.h"
#include "plugins/lv2/lv2_machine.h"
#include "plugins/vst/vst_machine.h"
#include "sampler/resampler.h"
#include "sampler/sampler.h"

namespace vantor {

// Maps each built-in machine type to the function that builds it. A new built-in machine has to be
// added here for songs to be able to create it.
MachineFactory studioMachineFactory() {
    MachineFactory factory;  // the Master
    factory.add(MACHINE_SAMPLER, buildSampler);
    factory.add(MACHINE_VANTOSC, buildBuiltin<VantOsc>);
    factory.add(MACHINE_DISTORTION, buildBuiltin<Distortion>);
    factory.add(MACHINE_DELAY, buildBuiltin<Delay>);
    factory.add(MACHINE_FILTER_2P, buildBuiltin<Filter2p>);
    factory.add(MACHINE_GAINER, buildBuiltin<Gainer>);
    factory.add(MACHINE_FLANGER, buildBuiltin<Flanger>);
    factory.add(MACHINE_DUMMY, buildDummy);
    return factory;
}

// Starts from the built-in machines and adds native, VST and LV2 plug-ins, which need the host.
MachineFactory studioMachineFactory(PluginHost& pluginHost) {
    MachineFactory factory = studioMachineFactory();
    addPluginMachines(factory, pluginHost);
    addVstMachines(factory, pluginHost.vst());
    addLv2Machines(factory, pluginHost.lv2());
    return factory;
}

Studio::Studio(MessageSink& messages) : Studio(messages, std::make_unique<FileSettings>(defaultSettingsPath())) {}

// The factory is made from *pluginHost_, so pluginHost_ must be declared before factory_ in the
// class: members are initialised in the order of their declaration, not of this list.
Studio::Studio(MessageSink& messages, std::unique_ptr<SettingsStore> store)
    : messages_(&messages), pluginHost_(std::make_unique<PluginHost>(settings_, messages)),
      factory_(studioMachineFactory(*pluginHost_)), store_(std::move(store)) {
    song_ = std::make_unique<Song>(factory_, settings_, messages);
    // The host has to exist before the song, whose factory uses it, so it learns of the song only
    // now.
    pluginHost_->attachSong(song_.get());
    player_ = std::make_unique<Player>(*song_);
    configuration_ = std::make_unique<Configuration>(settings_, *store_, messages);
    resampler_ = std::make_unique<Resampler>();
    MidiInput& midi = configuration_->midiInput();
    midi.attach(song_.get(), player_.get());
    player_->setChunkHook(&midi);
    JackOutputDriver& jack = configuration_->jackOutput();
    // The driver holds a pointer into the song, which is one reason the destructor disables the
    // drivers before it frees the song.
    jack.songLock = &song_->songLock;
    // Whichever driver starts tells the player its sample rate. The callback captures the bare
    // player pointer, so no driver may start once the player is gone.
    for (int32_t i = 0; i < Configuration::DRIVER_COUNT; ++i)
        configuration_->driver(i).starting = [player = player_.get()](int32_t rate) { player->outputStarting(rate); };
    song_->newSong();
    // The scanning helper is installed beside the programs.
    const std::string helper = executableDirectory() + "/vantor-plugin-scan";
    // The three kinds of plug-in are set up alike: a ChildScanProber with the helper's switch for
    // that kind, wrapped in a CachedProber with a cache file of its own. The catalogue is given
    // the wrapper.
    nativeScanner_ = std::make_unique<ChildScanProber>(helper, "--native", MACHINE_PLUGIN,
                                                       ChildScanProber::DEFAULT_TIME_LIMIT,
                                                       ChildScanProber::defaultParallel());
    nativeProber_ = std::make_unique<CachedProber>(*nativeScanner_, defaultScanCachePath());
    vstScanner_ = std::make_unique<ChildScanProber>(helper, "--vst", MACHINE_VST_INSTRUMENT,
                                                    ChildScanProber::DEFAULT_TIME_LIMIT,
                                                    ChildScanProber::defaultParallel());
    vstProber_ = std::make_unique<CachedProber>(*vstScanner_, defaultVstScanCachePath());
    lv2Scanner_ = std::make_unique<ChildScanProber>(helper, "--lv2", MACHINE_LV2_INSTRUMENT,
                                                    ChildScanProber::DEFAULT_TIME_LIMIT,
                                                    ChildScanProber::defaultParallel());
    lv2Prober_ = std::make_unique<CachedProber>(*lv2Scanner_, defaultLv2ScanCachePath());
    catalogue_ = std::make_unique<PluginCatalogue>(pluginHost_->pathMap());
    // The catalogue gets plain pointers; Studio owns the probers and must keep them while the
    // catalogue can still probe.
    catalogue_->setProber(MACHINE_PLUGIN, nativeProber_.get());
    catalogue_->setProber(MACHINE_VST_INSTRUMENT, vstProber_.get());
    catalogue_->setProber(MACHINE_LV2_INSTRUMENT, lv2Prober_.get());
    catalogue_->setLv2World(&pluginHost_->lv2());
    // Nothing is scanned during construction. The first look-up of a path runs the callback, so a
    // command whose song needs no plug-in does not wait for a scan.
    pluginHost_->pathMap().fillBeforeFirstLookUp([this] { buildCatalogue(); });
    // Songs and the New Machine dialog read just the bundles of the LV2 plug-ins the catalogue found;
    // never every bundle in this process, which some bundles bring down.
    pluginHost_->lv2().loadAllWhenUnknown = false;
    pluginHost_->lv2().unsavedFilesFolder = defaultLv2FilesDirectory();
    pluginHost_->lv2().fillBeforeFirstLookUp([this] { buildCatalogue(); });
}

void Studio::readSettings() {
    // Several paths lead here, so the flag keeps a second call from reading the settings again
    // over values changed since.
    if (!configuration_->settingsRead) configuration_->readSettings();
}

void Studio::buildCatalogue() {
    // A background build may still be filling the catalogue, so it is waited for first.
    if (builder_.joinable()) builder_.join();
    // The directories passed below come from the configuration, so the settings must be in place
    // before they are asked for.
    readSettings();
    catalogue_->buildCatalogue(configuration_->currentPluginDir(), vstDirectories(), processLv2SearchDirectories());
}

void Studio::buildCatalogueInBackground() {
    // A finished thread stays joinable until joined, so this also turns away a second call after
    // the first build has ended; assigning over a joinable std::thread would end the process. The
    // order matters too: built is asked only when no thread can be changing the catalogue.
    if (builder_.joinable() || catalogue_->built()) return;
    readSettings();
    // The thread works on copies; the catalogue, its probers and the path map are touched by
    // nothing else until it is joined.
    builder_ = std::thread([catalogue = catalogue_.get(), plugins = configuration_->currentPluginDir(),
                            vst = vstDirectories(), lv2 = processLv2SearchDirectories()] {
        catalogue->buildCatalogue(plugins, vst, lv2);
    });
}

std::vector<std::string> Studio::missingPluginDirectories() const {
    std::vector<std::string> lines;
    for (const Configuration::Directory d : {Configuration::PLUGINS, Configuration::VST}) {
        const auto& path = configuration_->directory(d);
        struct stat st {};
        // Only a directory that was chosen, is not empty and cannot be found as a directory gives
        // a line; a plain file at that path counts as missing. An empty result means there is
        // nothing to report.
        if (!configuration_->directoryChosen(d) || !path || path->empty() ||
            (stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
            continue;
        lines.push_back(formatMessage("The %s %s does not exist", d == Configuration::PLUGINS ? "plug-in directory"
                                                                                             : "VST plug-in directory",
                                      path->c_str()));
    }
    return lines;
}

std::vector<std::string> Studio::vstDirectories() const {
    return vstSearchDirectories(configuration_->currentVstDir(), processVstSearchEnvironment());
}

void Studio::refreshCatalogue() {
    // The order matters: wait for the background build, empty the catalogue, drop the cached
    // answers for files found not to be plug-ins so that they can be probed again, then build.
    if (builder_.joinable()) builder_.join();
    catalogue_->freeCatalogue();
    nativeProber_->cache().forgetNotPlugins();
    vstProber_->cache().forgetNotPlugins();
    lv2Prober_->cache().forgetNotPlugins();
    buildCatalogue();
}

Studio::~Studio() {
    // Destroying a joinable std::thread would end the process, and the thread uses the catalogue,
    // which must outlive it.
    if (builder_.joinable()) builder_.join();
    // No feeding thread may call the Player, nor a MIDI message reach the Song, once the Song starts to go.
    configuration_->midiInput().close();
    // Disabled after MIDI input is closed and before the song and player are freed, because the
    // drivers hold pointers to both.
    for (int32_t i = 0; i < Configuration::DRIVER_COUNT; ++i) configuration_->driver(i).Enable(false);
    song_->audioAttached = false;
    player_->stop();
    // The plug-in host is not reset here, so it goes after this body has ended and outlives the
    // song and its plug-in machines.
    song_.reset();
    player_.reset();
    configuration_.reset();
    resampler_.reset();
    catalogue_->freeCatalogue();
}

} // namespace vantor
