/*
 * Checks how Configuration finds defaults, validates stored values, writes them back and passes
 * them on to the drivers, the MIDI input and the engine. A typical test puts values in a
 * MemorySettings store, calls readSettings and looks at the result; the round trips then write and
 * read again through a second Configuration. Environment variables have to be set before
 * readSettings, which is when the default directories are worked out. The engine's output rate is
 * tied to the selected driver's field, so the engine settings must outlive the configuration.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <unistd.h>

#include "audio/alsa_output_driver.h"
#include "config/configuration.h"
#include "config/default_directories.h"
#include "config/memory_settings.h"
#include "app/core/long_lived_objects.h"
#include "engine/song/engine_settings.h"
#include "engine/song/song.h"
#include "midi/midi_input.h"
#include "support/scripted_midi_backend.h"
#include "support/test_song.h"

namespace vantor {
namespace {

const std::string KEY(SETTINGS_KEY);

// The configuration is declared last, so it is built after the engine settings, store and messages
// it is given and destroyed before them. The pointer lets a test end it early while the others
// live on.
struct ConfigFixture {
    EngineSettings engine;
    MemorySettings store;
    test::RecordedMessages messages;
    std::unique_ptr<Configuration> config = std::make_unique<Configuration>(engine, store, messages);
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The name is kept as a bare pointer, so it
    // must outlive the object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, because the setenv or unsetenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was not set before is removed again, not left empty. Objects for the same
    // name can be nested: they end in reverse order, each putting back what it found.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The build tree's plug-in folder (build/bin -> build/plugins), made when the example plug-ins
// have not been built yet.
std::string testPluginDir() {
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink adds no terminator and returns the length, or -1 on failure, so the string is built
    // from the checked length.
    std::string bin(exe, n > 0 ? static_cast<size_t>(n) : 0);
    bin = bin.substr(0, bin.find_last_of('/'));
    // Two path components have been cut by now: /b/bin/tests becomes /b/bin, then /b, giving
    // /b/plugins.
    const std::string plugins = bin.substr(0, bin.find_last_of('/')) + "/plugins";
    std::filesystem::create_directories(plugins);
    return plugins;
}

// An empty store makes readSettings return false, yet settingsRead is set, every default is in
// place and no message appears: a first run is not an error.
TEST(Configuration, FirstRunUsesDefaults) {
    ScopedEnv home("HOME", "/home/someone");
    ScopedEnv data("XDG_DATA_HOME", "/data");
    const std::string plugins = testPluginDir();
    ConfigFixture f;
    Configuration& c = *f.config;
    EXPECT_FALSE(c.readSettings());
    EXPECT_TRUE(c.settingsRead);
    EXPECT_EQ(c.outputDriver(), 0);
    EXPECT_STREQ(c.currentDriver().GetDriverInfo(), "Silent");
    EXPECT_STREQ(c.driver(1).GetDriverInfo(), "ALSA Output");
    EXPECT_STREQ(c.driver(2).GetDriverInfo(), "ALSA Direct Output");
    EXPECT_STREQ(c.driver(3).GetDriverInfo(), "JACK Output");
    EXPECT_EQ(c.keyboardMode, 0);
    EXPECT_TRUE(c.wrapAround);
    EXPECT_EQ(c.midiInputHeadroom, 100);
    EXPECT_FALSE(c.autoStop());
    EXPECT_EQ(*c.directory(Configuration::INSTRUMENTS), "/data/Vantor/Instruments");
    EXPECT_EQ(*c.directory(Configuration::SONGS), "/data/Vantor/Songs");
    EXPECT_EQ(c.currentPluginDir(), plugins);
    EXPECT_EQ(c.currentVstDir(), "/home/someone/.vst");
    EXPECT_EQ(c.patternBackgroundColour, rgb(204, 221, 170));
    EXPECT_TRUE(f.messages.messages.empty());
}

TEST(Configuration, WrittenSettingsReadBack) {
    ConfigFixture f;
    Configuration& c = *f.config;
    c.readSettings();
    c.keyboardMode = 2;
    c.wrapAround = false;
    c.selectDriver(2);
    c.midiInputHeadroom = 250;
    c.setDirectory(Configuration::SONGS, "/music/songs");
    // Comes after setDirectory, which sets the current copy too and would replace this one.
    c.setCurrentDirectory(Configuration::SONGS, "/elsewhere");
    c.writeSettings();
    EXPECT_TRUE(f.messages.messages.empty());

    // A second object over the same store, so what it shows can only have come through the stored
    // values.
    Configuration again(f.engine, f.store, f.messages);
    EXPECT_TRUE(again.readSettings());
    EXPECT_EQ(again.keyboardMode, 2);
    EXPECT_FALSE(again.wrapAround);
    EXPECT_EQ(again.outputDriver(), 2);
    EXPECT_STREQ(again.currentDriver().GetDriverInfo(), "ALSA Direct Output");
    EXPECT_EQ(again.midiInputHeadroom, 250);
    EXPECT_EQ(*again.directory(Configuration::SONGS), "/music/songs");
    EXPECT_EQ(*again.currentDirectory(Configuration::SONGS), "/music/songs");  // current copies are not stored
    // Starts at 9, which is neither flag value, so a read that left the byte alone could not pass
    // for a stored 0.
    uint8_t wrap = 9;
    EXPECT_TRUE(f.store.readBinary(KEY, "WrapAround", &wrap, 1));
    EXPECT_EQ(wrap, 0);
}

// Every option is on at first; each is stored as a byte flag of its own, and the MIDI input takes
// its copies of the MIDI ones when they are read.
TEST(Configuration, OptionsStartOnAndAreStoredEachUnderItsName) {
    ConfigFixture f;
    Configuration& c = *f.config;
    for (int32_t o = 0; o < STUDIO_OPTION_COUNT; ++o) EXPECT_TRUE(c.option(StudioOption(o))) << o;
    EXPECT_TRUE(c.midiInput().playsSelectedGenerator);
    c.setOption(MIDI_NOTE_OFFS, false);
    c.setOption(PLAYING_ROW, false);
    c.writeSettings();
    uint8_t flag = 9;
    EXPECT_TRUE(f.store.readBinary(KEY, "MidiNoteOffs", &flag, 1));
    EXPECT_EQ(flag, 0);

    Configuration again(f.engine, f.store, f.messages);
    again.readSettings();
    // The options left on are checked too, so a flag stored under another option's name would show
    // up here.
    for (int32_t o = 0; o < STUDIO_OPTION_COUNT; ++o)
        EXPECT_EQ(again.option(StudioOption(o)), o != MIDI_NOTE_OFFS && o != PLAYING_ROW) << o;
    EXPECT_FALSE(again.midiInput().noteOffsAlways);
    EXPECT_TRUE(again.midiInput().velocityPlayed);
}

// A value out of range is dropped, not moved to the nearest limit: AutosaveSeconds 4 gives the
// default 180, not 5.
TEST(Configuration, OutOfRangeStoredValuesKeepTheDefaults) {
    struct Case {
        const char* name;
        int32_t value;
        bool accepted;
    };
    const Case cases[] = {
        {"OutputDriver", 4, false},     {"OutputDriver", -1, false},   {"OutputDriver", 3, true},
        {"MidiInputDriver", 2, true},   {"MidiInputDriver", 3, false}, {"MidiSyncDriver", -1, false},
        {"KeyboardMode", 3, false},     {"MidiInputHeadroom", 10000, false}, {"MidiInputHeadroom", 0, true},
        {"AutosaveSeconds", 4, false},  {"AutosaveSeconds", 3601, false},    {"AutosaveSeconds", 5, true},
    };
    for (const Case& k : cases) {
        ConfigFixture f;
        // Must be in place before readSettings, which checks the MIDI choices against the devices
        // present. The stored number is one above the device index, so with two devices 2 is
        // accepted and 3 is not.
        f.config->midiInput().useBackend(std::make_unique<test::ScriptedMidiBackend>());  // two devices
        f.store.writeInt(KEY, k.name, k.value);
        f.config->readSettings();
        const std::string n = k.name;
        // MidiInputHeadroom is the final else: a new name in the table needs a branch here, and
        // one below if its default is not 0.
        const int32_t got = n == "OutputDriver"      ? f.config->outputDriver()
                            : n == "MidiInputDriver" ? f.config->midiInputDriver
                            : n == "MidiSyncDriver"  ? f.config->midiSyncDriver
                            : n == "KeyboardMode"    ? f.config->keyboardMode
                            : n == "AutosaveSeconds" ? f.config->autosaveSeconds
                                                     : f.config->midiInputHeadroom;
        const int32_t fallback = n == "MidiInputHeadroom" ? 100 : n == "AutosaveSeconds" ? 180 : 0;
        EXPECT_EQ(got, k.accepted ? k.value : fallback) << k.name << " " << k.value;
    }
    // A text "2" is not converted to a number; if it were, driver 2 would be selected instead of
    // 0.
    ConfigFixture wrongType;
    wrongType.store.writeText(KEY, "OutputDriver", "2");
    wrongType.config->readSettings();
    EXPECT_EQ(wrongType.config->outputDriver(), 0);
}

TEST(Configuration, DirectorySetters) {
    const std::string plugins = testPluginDir();
    ConfigFixture f;
    Configuration& c = *f.config;
    c.setCurrentDirectory(Configuration::PLUGINS, "/cur");
    // Setting the current copy leaves the configured directory empty; readSettings then fills that
    // one and leaves the current copy alone.
    EXPECT_FALSE(c.directory(Configuration::PLUGINS));
    c.readSettings();  // a current copy already set stays
    EXPECT_EQ(c.currentPluginDir(), "/cur");
    EXPECT_EQ(*c.directory(Configuration::PLUGINS), plugins);
    c.setDirectory(Configuration::VST, "/vst");
    EXPECT_EQ(c.currentVstDir(), "/vst");
}

// A directory counts as chosen when it was in the store at reading or was set with setDirectory.
// Here that makes SongDir and VstDir chosen, while the plug-in and instrument folders remain
// defaults.
TEST(Configuration, OnlyChosenDirectoriesAreWritten) {
    const std::string plugins = testPluginDir();
    ConfigFixture f;
    f.store.writeText(KEY, "SongDir", "/music/songs");
    f.config->readSettings();
    f.config->setDirectory(Configuration::VST, "/chosen/vst");
    f.config->writeSettings();
    std::string text;
    EXPECT_TRUE(f.store.readText(KEY, "SongDir", text, 255));  // stored before: kept
    EXPECT_TRUE(f.store.readText(KEY, "VstDir", text, 255));
    EXPECT_EQ(text, "/chosen/vst");
    // The defaults are found again at every start: the plug-in folder beside the programs is never
    // written, so a moved or removed build does not stay in the settings.
    EXPECT_FALSE(f.store.readText(KEY, "PluginDir", text, 255));
    EXPECT_FALSE(f.store.readText(KEY, "InstrumentDir", text, 255));
    EXPECT_EQ(f.config->currentPluginDir(), plugins);
    EXPECT_FALSE(f.config->directoryChosen(Configuration::PLUGINS));
    EXPECT_TRUE(f.config->directoryChosen(Configuration::SONGS));
}

TEST(Configuration, RelativePluginDirectoriesInTheSettingsAreRefused) {
    ScopedEnv home("HOME", "/home/someone");
    const std::string plugins = testPluginDir();
    for (const char* relative : {".", "plugins", "../lib/vst"}) {
        ConfigFixture f;
        f.store.writeText(KEY, "PluginDir", relative);
        f.store.writeText(KEY, "VstDir", relative);
        f.store.writeText(KEY, "SongDir", relative);  // only plug-in folders load code
        f.config->readSettings();
        // The default folder takes the place of the refused one, so the program still has a usable
        // path.
        EXPECT_EQ(f.config->currentPluginDir(), plugins) << relative;
        EXPECT_EQ(f.config->currentVstDir(), "/home/someone/.vst") << relative;
        EXPECT_EQ(*f.config->directory(Configuration::SONGS), relative);
        // One message for each plug-in folder, the VST one second; the relative SongDir adds none.
        ASSERT_EQ(f.messages.messages.size(), 2u) << relative;
        EXPECT_EQ(f.messages.messages[0].text,
                  std::string("The plug-in directory \"") + relative +
                      "\" in the settings is not an absolute path: no plug-ins are loaded from it. Choose the "
                      "folder again in Settings.");
        EXPECT_NE(f.messages.messages[1].text.find("VST plug-in directory"), std::string::npos);
    }
}

TEST(Configuration, TypedDirectoriesBecomeAbsolute) {
    ScopedEnv home("HOME", "/home/someone");
    const std::string cwd = std::filesystem::current_path().string();
    // An empty entry stays empty and does not become the working directory. A tilde stands for
    // HOME only when it is alone or followed by a slash, so "~other/x" is an ordinary relative
    // name. Trailing slashes and dot segments are removed.
    const std::pair<const char*, std::string> cases[] = {
        {"", ""},
        {"/usr/lib/vst/", "/usr/lib/vst"},
        {"/usr/lib/../lib/./vst", "/usr/lib/vst"},
        {"~", "/home/someone"},
        {"~/.vst", "/home/someone/.vst"},
        {"~other/x", cwd + "/~other/x"},
        {".", cwd},
        {"plugins/more", cwd + "/plugins/more"},
    };
    for (const auto& [typed, absolute] : cases) EXPECT_EQ(absoluteDirectory(typed), absolute) << typed;
}

TEST(Configuration, DefaultDirectoriesFollowTheEnvironmentAndDataOnesAreCreatedWhenUsed) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    const std::string tmp = ::testing::TempDir() + "vantor-data-" + std::to_string(getpid());
    {
        ScopedEnv home("HOME", tmp.c_str());
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ConfigFixture f;
        f.config->readSettings();
        const std::string songs = tmp + "/.local/share/Vantor/Songs";
        EXPECT_EQ(*f.config->directory(Configuration::SONGS), songs);
        EXPECT_FALSE(std::filesystem::exists(songs));  // not before it is used
        // This call creates the folder as well as returning its path; reading the settings only
        // worked the path out.
        EXPECT_EQ(f.config->useCurrentDirectory(Configuration::SONGS), songs);
        EXPECT_TRUE(std::filesystem::is_directory(songs));
    }
    {
        ScopedEnv home("HOME", tmp.c_str());
        // A relative XDG_DATA_HOME is treated as if it were not set, so the path falls back to
        // .local/share under HOME.
        ScopedEnv data("XDG_DATA_HOME", "relative/is/ignored");
        ConfigFixture f;
        f.store.writeText(KEY, "InstrumentDir", tmp + "/stored");
        f.config->readSettings();
        EXPECT_EQ(*f.config->directory(Configuration::INSTRUMENTS), tmp + "/stored");  // stored values win
        EXPECT_EQ(*f.config->directory(Configuration::SONGS), tmp + "/.local/share/Vantor/Songs");
        f.config->useCurrentDirectory(Configuration::INSTRUMENTS);
        EXPECT_FALSE(std::filesystem::exists(tmp + "/stored"));  // only the defaults are created
    }
    {
        ScopedEnv home("HOME", tmp.c_str());
        ScopedEnv state("XDG_STATE_HOME", nullptr);
        EXPECT_EQ(defaultAutosaveDirectory(), tmp + "/.local/state/Vantor/autosave");
        // Overrides the same variable inside the scope of `state`, as `absolute` does after it;
        // leaving the block undoes the three in reverse, which ends with the value from before the
        // test.
        ScopedEnv relative("XDG_STATE_HOME", "relative/is/ignored");
        EXPECT_EQ(defaultAutosaveDirectory(), tmp + "/.local/state/Vantor/autosave");
        ScopedEnv absolute("XDG_STATE_HOME", "/state");
        EXPECT_EQ(defaultAutosaveDirectory(), "/state/Vantor/autosave");
    }
    std::filesystem::remove_all(tmp);
}

TEST(Configuration, StoreFailures) {
    ConfigFixture unreadable;
    unreadable.store.failKeys = true;
    EXPECT_FALSE(unreadable.config->readSettings());  // the key cannot even be created
    EXPECT_TRUE(unreadable.messages.messages.empty());
    // Either the key or the commit fails, never both, and both ways must end in the same single
    // message. The failed read above stays silent.
    for (bool failKeys : {true, false}) {
        ConfigFixture f;
        f.store.failKeys = failKeys;
        f.store.failCommits = !failKeys;
        f.config->writeSettings();
        ASSERT_EQ(f.messages.messages.size(), 1u);
        EXPECT_EQ(f.messages.messages[0].text, "Unable to write configuration to the registry");
        EXPECT_EQ(f.messages.messages[0].caption, "Vantor");
    }
}

// The engine's rate is a view of the selected driver's own field: reads and writes through it go
// to that driver, and selecting another driver switches the field behind it.
TEST(Configuration, OutputRateIsTheCurrentDriversField) {
    ConfigFixture f;
    Configuration& c = *f.config;
    const std::string sub = settingsSubkey("AlsaOutput");
    f.store.writeInt(sub, "SamplesPerSec", 48000);
    f.store.writeInt(KEY, "OutputDriver", 1);
    c.readSettings();
    EXPECT_EQ(f.engine.samplesPerSec, 44100);  // not read before Initialize
    // Configuration::readSettings reads which driver is selected, but the driver reads its own
    // subkey in Initialize, so the stored 48000 shows only from here on.
    c.currentDriver().Initialize(nullptr, nullptr, nullptr);
    EXPECT_EQ(f.engine.samplesPerSec, 48000);
    f.engine.samplesPerSec = 22050;
    EXPECT_EQ(c.alsaOutput().samplesPerSec, 22050);
    // Driver 0 has a rate of its own, so 44100 appears and the 22050 just given to the ALSA driver
    // does not carry over.
    c.selectDriver(0);
    EXPECT_EQ(f.engine.samplesPerSec, 44100);
    // The drivers go away with the configuration, so the engine must hold the number itself by
    // then and no longer refer to a driver's field.
    f.config.reset();  // detached: the last rate stays
    EXPECT_EQ(f.engine.samplesPerSec, 44100);
}

TEST(Configuration, StudioOwnsItAndStartsSilent) {
    test::RecordedMessages messages;
    Studio studio(messages, std::make_unique<MemorySettings>());
    EXPECT_STREQ(studio.configuration().currentDriver().GetDriverInfo(), "Silent");
    // The silent driver cannot be started: Enable(true) returns false, and the song still has an
    // output rate of 44100.
    EXPECT_FALSE(studio.configuration().currentDriver().Enable(true));
    EXPECT_EQ(studio.song().outputRate(), 44100);
    // Set through the song and read through the configuration, so both must reach the same
    // setting.
    studio.song().setAutoStop(true);
    EXPECT_TRUE(studio.configuration().autoStop());
}

} // namespace
} // namespace vantor

namespace vantor {
namespace {

TEST(Configuration, MidiSettingsReachTheMidiInput) {
    ConfigFixture f;
    MidiInput& midi = f.config->midiInput();
    midi.useBackend(std::make_unique<test::ScriptedMidiBackend>());  // two devices
    f.store.writeInt(KEY, "MidiInputDriver", 2);
    f.store.writeInt(KEY, "MidiSyncDriver", 1);
    f.store.writeInt(KEY, "MidiInputHeadroom", 150);
    f.config->readSettings();
    // The stored choices are one above the device index: 2 becomes device 1 and 1 becomes device
    // 0.
    EXPECT_EQ(midi.inputDevice, 1);
    EXPECT_EQ(midi.syncDevice, 0);
    EXPECT_EQ(midi.headroomMs, 150);

    f.config->selectMidiBackend(static_cast<int32_t>(MidiBackendKind::JackMidi));
    f.config->writeSettings();
    ConfigFixture again;
    // The second fixture gets a copy of the store's contents, with an engine and message list of
    // its own, so the backend choice can come only from what was written.
    again.store = f.store;
    again.config->readSettings();
    EXPECT_STREQ(again.config->midiInput().backend()->name(), "JACK MIDI");
    EXPECT_EQ(again.config->midiBackend(), 1);
}

} // namespace
} // namespace vantor
