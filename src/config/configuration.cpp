/*
 * Holds the program's settings and owns the four output drivers and the MIDI input they apply to.
 * The constructor builds these with defaults; readSettings then replaces each value for which the
 * store has an acceptable entry, and writeSettings saves them under the same names. Changes go
 * through selectDriver, selectMidiBackend and setOption, which also pass them on to the engine and
 * the MIDI input. Each directory has a saved path and a current one for the session, plus a mark
 * telling whether the saved one was chosen or is the default.
 */
#include "config/configuration.h"

#include <vector>

#include "audio/alsa_direct_driver.h"
#include "audio/alsa_output_driver.h"
#include "audio/audio_driver.h"
#include "audio/jack_output_driver.h"
#include "config/default_directories.h"
#include "engine/system/settings_store.h"
#include "engine/song/engine_settings.h"
#include "engine/system/messages.h"
#include "midi/midi_backends.h"
#include "midi/midi_input.h"

namespace vantor {

namespace {
constexpr const char* DIRECTORY_VALUES[] = {"InstrumentDir", "SongDir", "PluginDir", "VstDir"};
constexpr size_t MAX_DIRECTORY_TEXT = 255;
// Exclusive on both sides: window values from -32767 to 32767 are accepted.
constexpr int32_t MAX_WINDOW_EXTENT = 1 << 15;

// Ties a stored name to a member of Configuration. Reading and writing both loop over the table
// below, so a new flag needs just one row there.
struct FlagValue {
    const char* name;
    bool Configuration::*flag;
};
constexpr FlagValue FLAG_VALUES[] = {
    {"ShowAboutAtStartUp", &Configuration::showAboutAtStartUp},
    {"ShowSongInformation", &Configuration::showSongInformation},
    {"ConfirmAfterSaveChanges", &Configuration::confirmAfterSaveChanges},
    {"SongSavedBox", &Configuration::songSavedBox},
    {"NewSongFromTemplate", &Configuration::newSongFromTemplate},
    {"WireNewMachines", &Configuration::wireNewMachines},
    {"NewMachineAtPointer", &Configuration::newMachineAtPointer},
    {"StartMaximised", &Configuration::startMaximised},
};
// The order is that of WindowPlace: x, y, width, height. Both readSettings and writeSettings index
// by it.
constexpr const char* PLACE_VALUES[] = {"WindowX", "WindowY", "WindowWidth", "WindowHeight"};

std::string defaultDirectory(Configuration::Directory d) {
    switch (d) {
    case Configuration::INSTRUMENTS: return defaultInstrumentDirectory();
    case Configuration::SONGS: return defaultSongDirectory();
    case Configuration::PLUGINS: return defaultPluginDirectory();
    case Configuration::VST:
    case Configuration::DIRECTORY_COUNT: break;
    }
    return defaultVstDirectory();
}
} // namespace

// Drivers and MIDI input must exist before selectDriver and setOption run, as both dereference
// them. Stored settings are not read here; readSettings does that.
Configuration::Configuration(EngineSettings& engine, SettingsStore& store, MessageSink& messages,
                             const AlsaSetup& alsa)
    : engine_(&engine), store_(&store), messages_(&messages) {
    options_.fill(true);
    engine_->autoStop = false;
    // The slot number is what OutputDriver stores and what the casts in alsaOutput, alsaDirect and
    // jackOutput rely on, so reordering breaks saved settings and those casts alike.
    drivers_[0] = std::make_unique<SilentDriver>();
    drivers_[1] = std::make_unique<AlsaOutputDriver>(store, messages, alsa);
    drivers_[2] = std::make_unique<AlsaDirectDriver>(store, messages, alsa);
    drivers_[3] = std::make_unique<JackOutputDriver>(store, messages);
    midi_ = std::make_unique<MidiInput>(messages);
    midi_->useBackend(makeMidiBackend(MidiBackendKind::AlsaSequencer));
    alsaOutput().resyncRequest = midi_->resyncFlag();
    jackOutput().resyncRequest = midi_->resyncFlag();
    selectDriver(0);
    setOption(MIDI_PLAYS_SELECTED, true);  // the MIDI input takes its copies of the options
}

// An option outside the range is ignored. The three MIDI options are copied on every call,
// whichever option changed, so the MIDI input cannot drift from the array.
void Configuration::setOption(StudioOption o, bool on) {
    if (o < 0 || o >= STUDIO_OPTION_COUNT) return;
    options_[o] = on;
    midi_->playsSelectedGenerator = options_[MIDI_PLAYS_SELECTED];
    midi_->noteOffsAlways = options_[MIDI_NOTE_OFFS];
    midi_->velocityPlayed = options_[MIDI_VELOCITY];
}

// The engine's sample rate and the MIDI input point into the current driver, so both are detached
// first. The MIDI input goes last because the ALSA and JACK output drivers hold a pointer to its
// resync flag.
Configuration::~Configuration() {
    engine_->samplesPerSec.attach(nullptr);
    midi_->setDriver(nullptr);
    for (auto& d : drivers_) d.reset();  // each stops itself first
    midi_.reset();
}

// An index out of range gives the silent driver in slot 0.
AudioDriver& Configuration::driver(int32_t index) { return *drivers_[index >= 0 && index < DRIVER_COUNT ? index : 0]; }
AlsaOutputDriver& Configuration::alsaOutput() { return static_cast<AlsaOutputDriver&>(*drivers_[1]); }
AlsaDirectDriver& Configuration::alsaDirect() { return static_cast<AlsaDirectDriver&>(*drivers_[2]); }
JackOutputDriver& Configuration::jackOutput() { return static_cast<JackOutputDriver&>(*drivers_[3]); }

// An unknown kind becomes 0. Choosing the kind already in use does nothing, unless there is no
// back end yet, in which case it is made.
void Configuration::selectMidiBackend(int32_t kind) {
    if (kind < 0 || kind >= MIDI_BACKEND_COUNT) kind = 0;
    if (kind == midiBackend_ && midi_->backend()) return;
    midiBackend_ = kind;
    midi_->useBackend(makeMidiBackend(static_cast<MidiBackendKind>(kind)));
}

int32_t Configuration::midiInputDeviceCount() const { return midi_->deviceCount(); }

// Moves the engine's sample rate and the MIDI input to the new driver together, so neither keeps
// pointing at the old one. It neither stops the old driver nor starts the new one; that is up to
// the caller.
void Configuration::selectDriver(int32_t index) {
    outputDriver_ = index >= 0 && index < DRIVER_COUNT ? index : 0;
    currentDriver_ = drivers_[outputDriver_].get();
    engine_->samplesPerSec.attach(&currentDriver_->samplesPerSec);
    midi_->setDriver(currentDriver_);
}

bool Configuration::autoStop() const { return engine_->autoStop; }

// Changes the saved and the current path, and marks the directory as chosen so that writeSettings
// stores it. setCurrentDirectory changes the session's path alone.
void Configuration::setDirectory(Directory d, const std::string& path) {
    directories_[d] = path;
    currentDirectories_[d] = path;
    chosen_[d] = true;
}

const char* directoryValueName(Configuration::Directory d) { return DIRECTORY_VALUES[d]; }

void Configuration::setCurrentDirectory(Directory d, const std::string& path) { currentDirectories_[d] = path; }

const std::string& Configuration::currentPluginDir() const {
    // Gives the returned reference something lasting to refer to while no directory is set.
    static const std::string none;
    return currentDirectories_[PLUGINS] ? *currentDirectories_[PLUGINS] : none;
}

const std::string& Configuration::currentVstDir() const {
    static const std::string none;
    return currentDirectories_[VST] ? *currentDirectories_[VST] : none;
}

const std::string& Configuration::useCurrentDirectory(Directory d) {
    static const std::string none;
    if (!currentDirectories_[d]) return none;
    // Only the default instrument and song folders are created on use. A path that differs from
    // the default is returned as it is, whether or not it exists.
    const bool createdWhenUsed = d == INSTRUMENTS || d == SONGS;
    if (createdWhenUsed && *currentDirectories_[d] == defaultDirectory(d)) ensureDirectory(*currentDirectories_[d]);
    return *currentDirectories_[d];
}

// A value that is absent or out of range leaves the present one in place. Returns whether the
// settings key existed, so a first run gives false; false also comes back, before anything is
// read, if the root key cannot be created.
bool Configuration::readSettings() {
    settingsRead = true;
    if (!store_->createKey(SETTINGS_ROOT_KEY)) return false;
    const bool found = store_->keyExists(SETTINGS_KEY);
    const auto key = SETTINGS_KEY;

    int32_t value = 0;
    if (store_->readInt(key, "KeyboardMode", value) && value >= 0 && value <= 2) keyboardMode = value;
    store_->readByteFlag(key, "WrapAround", wrapAround);
    int32_t driverIndex = outputDriver_;
    if (store_->readInt(key, "OutputDriver", value) && value >= 0 && value < DRIVER_COUNT) driverIndex = value;
    selectDriver(driverIndex);
    if (store_->readInt(key, "MidiBackend", value) && value >= 0 && value < MIDI_BACKEND_COUNT)
        selectMidiBackend(value);
    // The back end is asked for its devices only when a device is stored.
    int32_t devices = -1;
    // 0 stands for no device and is accepted without asking; -1 in devices means not counted yet,
    // and the count is then shared by both checks. With two devices, 0 to 2 pass and 3 is refused.
    // The stored back end is selected above, so the count is taken from that one.
    const auto fits = [&](int32_t v) {
        if (v > 0 && devices < 0) devices = midiInputDeviceCount();
        return v == 0 || (v > 0 && v <= devices);
    };
    if (store_->readInt(key, "MidiInputDriver", value) && fits(value)) {
        midiInputDriver = value;
        // Stored numbers start at 1 and setDevice's at 0: a stored 2 selects device 1, and a
        // stored 0 passes -1.
        midi_->setDevice(0, value - 1);
    }
    if (store_->readInt(key, "MidiSyncDriver", value) && fits(value)) {
        midiSyncDriver = value;
        midi_->setDevice(1, value - 1);
    }
    if (store_->readInt(key, "MidiInputHeadroom", value) && value >= 0 && value <= 9999) {
        midiInputHeadroom = value;
        midi_->headroomMs = value;
    }
    if (store_->readInt(key, "AutosaveSeconds", value) && value >= MIN_AUTOSAVE_SECONDS &&
        value <= MAX_AUTOSAVE_SECONDS)
        autosaveSeconds = value;
    for (const FlagValue& f : FLAG_VALUES) store_->readByteFlag(key, f.name, this->*f.flag);
    int32_t place[4] = {};
    bool placed = true;
    // The place is taken whole or not at all: the first missing or out-of-range value ends the
    // reading. Negative positions are allowed, while width and height must be above zero.
    for (int i = 0; i < 4; ++i)
        placed = placed && store_->readInt(key, PLACE_VALUES[i], place[i]) && place[i] > -MAX_WINDOW_EXTENT &&
                 place[i] < MAX_WINDOW_EXTENT;
    if (placed && place[2] > 0 && place[3] > 0) mainWindowPlace = WindowPlace{place[0], place[1], place[2], place[3]};

    for (int32_t o = 0; o < STUDIO_OPTION_COUNT; ++o) {
        bool on = true;
        // Goes through setOption, not straight into the array, so the MIDI input receives its
        // copy.
        if (store_->readByteFlag(key, studioOptionValueName(static_cast<StudioOption>(o)), on))
            setOption(static_cast<StudioOption>(o), on);
    }

    for (int d = 0; d < DIRECTORY_COUNT; ++d) {
        std::string text;
        bool stored = store_->readText(key, DIRECTORY_VALUES[d], text, MAX_DIRECTORY_TEXT);
        // Libraries are loaded from these: a relative one would follow the working directory.
        if (stored && (d == PLUGINS || d == VST) && !text.empty() && text.front() != '/') {
            messages_->show(formatMessage("The %s \"%s\" in the settings is not an absolute path: no plug-ins "
                                          "are loaded from it. Choose the folder again in Settings.",
                                          d == PLUGINS ? "plug-in directory" : "VST plug-in directory", text.c_str()),
                            "Vantor");
            // Handled from here on as if nothing were stored: the default is used and chosen_
            // becomes false, so writeSettings does not save that default as the user's choice.
            stored = false;
        }
        if (!stored) text = defaultDirectory(static_cast<Directory>(d));
        directories_[d] = text;
        chosen_[d] = stored;
        // A current directory already set in this session survives a repeated read.
        if (!currentDirectories_[d]) currentDirectories_[d] = text;
    }
    settingsFound = found;
    return found;
}

void Configuration::writeSettings() {
    const auto key = SETTINGS_KEY;
    // Each step runs only if those before it succeeded. After a failure nothing more is written,
    // the commit is skipped and the single message at the end reports it.
    bool ok = store_->createKey(SETTINGS_ROOT_KEY) && store_->createKey(key);
    ok = ok && store_->writeInt(key, "KeyboardMode", keyboardMode) &&
         store_->writeByteFlag(key, "WrapAround", wrapAround) && store_->writeInt(key, "OutputDriver", outputDriver_) &&
         store_->writeInt(key, "MidiInputDriver", midiInputDriver) &&
         store_->writeInt(key, "MidiSyncDriver", midiSyncDriver) &&
         store_->writeInt(key, "MidiInputHeadroom", midiInputHeadroom) &&
         store_->writeInt(key, "MidiBackend", midiBackend_) &&
         store_->writeInt(key, "AutosaveSeconds", autosaveSeconds);
    for (const FlagValue& f : FLAG_VALUES) ok = ok && store_->writeByteFlag(key, f.name, this->*f.flag);
    // Until a window place is known, no place values are written.
    if (mainWindowPlace) {
        const int32_t place[4] = {mainWindowPlace->x, mainWindowPlace->y, mainWindowPlace->width,
                                  mainWindowPlace->height};
        for (int i = 0; i < 4; ++i) ok = ok && store_->writeInt(key, PLACE_VALUES[i], place[i]);
    }
    for (int32_t o = 0; o < STUDIO_OPTION_COUNT && ok; ++o)
        ok = store_->writeByteFlag(key, studioOptionValueName(static_cast<StudioOption>(o)), options_[o]);
    // Directories left at their default are not written, so the next readSettings works the
    // default out afresh.
    for (int d = 0; d < DIRECTORY_COUNT && ok; ++d)
        if (directories_[d] && chosen_[d]) ok = store_->writeText(key, DIRECTORY_VALUES[d], *directories_[d]);
    if (!ok || !store_->commit()) messages_->show("Unable to write configuration to the registry", "Vantor");
}

} // namespace vantor
