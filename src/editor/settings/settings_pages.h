#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/configuration.h"

namespace vantor {

// "Directories": the four directories' edit lines, each with the flag that typing or a chosen
// folder raises. Only changed lines are taken on OK, made absolute (config/default_directories.h).
class DirectoryPage {
public:
    // The groups in the order the page shows them.
    static constexpr Configuration::Directory ORDER[] = {Configuration::SONGS, Configuration::INSTRUMENTS,
                                                         Configuration::PLUGINS, Configuration::VST};
    static const char* groupTitle(Configuration::Directory d);
    static constexpr const char* BROWSER_TITLE = "Select Directory";

    void prepare(const Configuration& configuration);
    const std::string& text(Configuration::Directory d) const { return texts_[d]; }
    bool changed(Configuration::Directory d) const { return changed_[d]; }
    // Typing, or a folder chosen with "..": the line shows `text` and is taken on OK.
    void setText(Configuration::Directory d, std::string text);
    void apply(Configuration& configuration) const;

private:
    std::array<std::string, Configuration::DIRECTORY_COUNT> texts_;
    std::array<bool, Configuration::DIRECTORY_COUNT> changed_{};
};

// Check boxes of the studio's options (config/studio_options.h) shown on one page: the values it
// opened with, changed by the user, taken on OK.
class OptionChecks {
public:
    explicit OptionChecks(std::initializer_list<StudioOption> shown) : shown_(shown) {}
    static const char* label(StudioOption o);

    void prepare(const Configuration& configuration);
    const std::vector<StudioOption>& shown() const { return shown_; }
    bool value(StudioOption o) const { return values_[o]; }
    void set(StudioOption o, bool on) { values_[o] = on; }
    void apply(Configuration& configuration) const;

private:
    std::vector<StudioOption> shown_;
    std::array<bool, STUDIO_OPTION_COUNT> values_{};
};

// "Skin": the two background rows (bitmap path and "Active"), the colours as 0x00BBGGRR and the
// playing row's option.
class SkinPage {
public:
    enum Row { MACHINE_VIEW, PATTERN_VIEW, ROW_COUNT };
    enum Colour { MACHINE_BACKGROUND, PATTERN_BACKGROUND, SAMPLER, EFFECTS, MASTER, PLUGIN_FX, VU_BAR,
                  VU_BACKGROUND, VU_CLIP, PLAYING_LINE, COLOUR_COUNT };
    static constexpr size_t PAGE_PATH_LENGTH = 259;    // what the edit line holds
    static constexpr size_t STORED_PATH_LENGTH = 255;  // what the configuration keeps
    static constexpr const char* BITMAP_FILTER = "Windows BMP files|*.bmp||";
    static constexpr const char* BITMAP_NAME = "*.bmp";
    static const char* rowTitle(Row r);
    static const char* colourTitle(Colour c);  // the button's label or the group row's

    void prepare(const Configuration& configuration);
    const std::string& path(Row r) const { return paths_[r]; }
    bool active(Row r) const { return active_[r]; }
    // The edit line can be typed into only while its "Active" box is ticked.
    bool pathEnabled(Row r) const { return active_[r]; }
    void setPath(Row r, std::string path);
    void setActive(Row r, bool on) { active_[r] = on; }
    // A bitmap chosen with "..": it fills the line and ticks "Active".
    void chooseBitmap(Row r, std::string path);
    uint32_t colour(Colour c) const { return colours_[c]; }
    void setColour(Colour c, uint32_t bgr) { colours_[c] = bgr & 0xFFFFFF; }
    OptionChecks& options() { return options_; }
    void apply(Configuration& configuration) const;

private:
    OptionChecks options_{PLAYING_ROW};
    std::array<std::string, ROW_COUNT> paths_;
    std::array<bool, ROW_COUNT> active_{};
    std::array<uint32_t, COLOUR_COUNT> colours_{};
};

// "Studio": the studio's manners, one tick box each, taken on OK.
class StudioPage {
public:
    enum Option { ABOUT_AT_START_UP, SONG_INFORMATION, CONFIRM_AFTER_SAVE_CHANGES, SONG_SAVED_BOX, NEW_SONG_TEMPLATE,
                  WIRE_NEW_MACHINES, NEW_MACHINE_AT_POINTER, START_MAXIMISED, OPTION_COUNT };
    static const char* optionText(Option o);

    void prepare(const Configuration& configuration);
    bool ticked(Option o) const { return ticked_[o]; }
    void setTicked(Option o, bool on) { ticked_[o] = on; }
    void apply(Configuration& configuration) const;

private:
    std::array<bool, OPTION_COUNT> ticked_{};
};

// "Input/Output": the output driver, the MIDI system with its input and sync devices, the headroom.
class OutputPage {
public:
    static constexpr int32_t MOST_HEADROOM = 9999;
    static constexpr int32_t HEADROOM_STEP = 50;
    // The devices a MIDI system lists, in order (without "None").
    using DeviceLister = std::function<std::vector<std::string>(int32_t backend)>;

    void prepare(Configuration& configuration, DeviceLister lister);

    const std::vector<std::string>& driverNames() const { return driverNames_; }
    int32_t driver() const { return driver_; }
    void selectDriver(int32_t index);
    // "Configure...": the selected driver's own settings dialog.
    void configureDriver(Configuration& configuration) const;

    std::vector<std::string> midiSystems() const;
    int32_t midiSystem() const { return midiSystem_; }
    // Another system lists its own devices; both selections go back to "None" unless it is the
    // system the page opened with.
    void selectMidiSystem(int32_t backend);
    // "None" followed by the system's devices.
    const std::vector<std::string>& deviceItems() const { return deviceItems_; }
    int32_t inputDevice() const { return input_; }
    int32_t syncDevice() const { return sync_; }
    void selectInputDevice(int32_t item) { input_ = fitItem(item); }
    void selectSyncDevice(int32_t item) { sync_ = fitItem(item); }

    int32_t headroom() const { return headroom_; }
    void setHeadroom(int32_t typed) { headroom_ = typed; }
    // Empty while the headroom is in range; the range message otherwise (the page may not be left).
    std::string problem() const;

    // The keyboard's and the MIDI input's options.
    OptionChecks& keyboardOptions() { return keyboard_; }
    OptionChecks& midiOptions() { return midiOptions_; }

    // The page's OK: a replaced driver stops, the MIDI devices change, the headroom applies at once.
    void apply(Configuration& configuration) const;

private:
    OptionChecks keyboard_{RELEASE_PREVIEWS};
    OptionChecks midiOptions_{MIDI_PLAYS_SELECTED, MIDI_NOTE_OFFS, MIDI_VELOCITY, MIDI_VELOCITY_WRITTEN};
    int32_t fitItem(int32_t item) const;
    void listDevices(int32_t backend);

    DeviceLister lister_;
    std::vector<std::string> driverNames_;
    int32_t openedDriver_ = 0;
    int32_t driver_ = 0;
    int32_t openedSystem_ = 0;
    int32_t midiSystem_ = 0;
    std::vector<std::string> deviceItems_;
    int32_t openedInput_ = 0;
    int32_t openedSync_ = 0;
    int32_t input_ = 0;
    int32_t sync_ = 0;
    int32_t headroom_ = 100;
};

} // namespace vantor
