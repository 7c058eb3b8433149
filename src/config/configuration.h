#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "audio/alsa_setup.h"
#include "config/studio_options.h"

namespace vantor {

class AlsaDirectDriver;
class AlsaOutputDriver;
class JackOutputDriver;
class MidiInput;
class AudioDriver;
class MessageSink;
class SettingsStore;
struct EngineSettings;

// A colour as 0x00BBGGRR.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// The one settings object: the audio drivers and the current one, the MIDI input, the directories, the keyboard and
// editing options and the view colours. It owns the engine's settings record: the output rate there
// is the current driver's own rate field, and `autoStop` lives there. User-interface thread only.
class Configuration {
public:
    static constexpr int32_t DRIVER_COUNT = 4;
    enum Directory { INSTRUMENTS, SONGS, PLUGINS, VST, DIRECTORY_COUNT };

    Configuration(EngineSettings& engine, SettingsStore& store, MessageSink& messages,
                  const AlsaSetup& alsa = AlsaSetup::system());
    ~Configuration();
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    // True when the stored settings existed; missing or out-of-range values keep their defaults. A
    // plug-in or VST directory stored as a relative path is refused with a message (never resolved
    // against the working directory) and the default takes its place.
    bool readSettings();
    // Writes the settings to the store and commits it (the settings file, replaced atomically).
    void writeSettings();

    // The drivers in list order: "Silent", "ALSA Output", "ALSA Direct Output", "JACK Output".
    AudioDriver& driver(int32_t index);
    AudioDriver& currentDriver() { return *currentDriver_; }
    AlsaOutputDriver& alsaOutput();
    AlsaDirectDriver& alsaDirect();
    JackOutputDriver& jackOutput();
    // Makes `drivers[index]` current (an index out of range selects 0).
    void selectDriver(int32_t index);
    int32_t outputDriver() const { return outputDriver_; }

    bool autoStop() const;

    // Directories: setting a configured directory also sets its current copy, and marks it chosen.
    // Only chosen directories are written: a default (which may depend on where the program lives)
    // is found again at every start.
    const std::optional<std::string>& directory(Directory d) const { return directories_[d]; }
    bool directoryChosen(Directory d) const { return chosen_[d]; }
    const std::optional<std::string>& currentDirectory(Directory d) const { return currentDirectories_[d]; }
    void setDirectory(Directory d, const std::string& path);
    void setCurrentDirectory(Directory d, const std::string& path);
    const std::string& currentPluginDir() const;
    const std::string& currentVstDir() const;
    // The current directory for a file dialog to start in; a default "Instruments" or "Songs"
    // directory (config/default_directories.h) is created the first time it is used.
    const std::string& useCurrentDirectory(Directory d);

    // The MIDI input; its events follow the current driver's clock.
    MidiInput& midiInput() { return *midi_; }
    // Which MIDI back end is in use (MidiBackendKind); makes a new one when it changes.
    void selectMidiBackend(int32_t kind);
    int32_t midiBackend() const { return midiBackend_; }
    // The number of devices the MIDI back end lists.
    int32_t midiInputDeviceCount() const;

    int32_t keyboardMode = 0;  // 0 Standard, 1 French, 2 German
    bool wrapAround = true;
    int32_t midiInputDriver = 0;  // device number plus one, 0 = none
    int32_t midiSyncDriver = 0;
    int32_t midiInputHeadroom = 100;  // ms
    // How long unsaved changes wait before a copy of the song is written ("AutosaveSeconds").
    static constexpr int32_t MIN_AUTOSAVE_SECONDS = 5;
    static constexpr int32_t MAX_AUTOSAVE_SECONDS = 3600;
    int32_t autosaveSeconds = 180;
    bool settingsRead = false;
    bool settingsFound = false;  // what the last readSettings answered

    // The studio's manners, each with the older behaviour one setting away.
    bool showAboutAtStartUp = true;       // "ShowAboutAtStartUp"
    bool showSongInformation = true;      // "ShowSongInformation": the song's texts after Open
    bool confirmAfterSaveChanges = false; // "ConfirmAfterSaveChanges": "Are you sure?" after "Save changes?"
    bool songSavedBox = false;            // "SongSavedBox": Save tells so in a box, not the status bar
    bool newSongFromTemplate = true;      // "NewSongFromTemplate": off, New makes the Master alone
    bool wireNewMachines = true;          // "WireNewMachines": a new machine is wired to the Master
    bool newMachineAtPointer = true;      // "NewMachineAtPointer": F9 places it under the pointer
    bool startMaximised = false;          // "StartMaximised": else the remembered geometry
    // The main window's last geometry ("WindowX", "WindowY", "WindowWidth", "WindowHeight").
    struct WindowPlace {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<WindowPlace> mainWindowPlace;

    bool option(StudioOption o) const { return options_[o]; }
    // Sets an option; the MIDI input's own copies follow at once.
    void setOption(StudioOption o, bool on);

    // For one run only.
    std::string machineSkinPath;
    std::string patternSkinPath;
    bool machineSkinActive = false;
    bool patternSkinActive = false;
    uint32_t machineBackgroundColour = rgb(153, 170, 119);
    uint32_t patternBackgroundColour = rgb(204, 221, 170);
    uint32_t samplerColour = rgb(170, 204, 187);
    uint32_t effectsColour = rgb(152, 186, 115);
    uint32_t masterColour = rgb(187, 187, 187);
    uint32_t pluginFxColour = rgb(119, 153, 170);
    uint32_t vuBarColour = rgb(0, 255, 0);
    uint32_t vuBackgroundColour = rgb(0, 0, 0);
    uint32_t vuClipColour = rgb(255, 0, 0);
    uint32_t playingLineColour = rgb(150, 178, 204);

private:
    EngineSettings* engine_;
    SettingsStore* store_;
    MessageSink* messages_;
    std::array<std::unique_ptr<AudioDriver>, DRIVER_COUNT> drivers_;
    AudioDriver* currentDriver_ = nullptr;
    int32_t outputDriver_ = 0;
    std::unique_ptr<MidiInput> midi_;
    int32_t midiBackend_ = 0;
    std::array<std::optional<std::string>, DIRECTORY_COUNT> directories_;
    std::array<std::optional<std::string>, DIRECTORY_COUNT> currentDirectories_;
    std::array<bool, DIRECTORY_COUNT> chosen_{};
    std::array<bool, STUDIO_OPTION_COUNT> options_;
};

} // namespace vantor
