#pragma once
#include <string>

#include "editor/settings/settings_pages.h"

namespace vantor {

// The settings sheet ("Vantor configuration"): a copy of the configuration in four pages,
// "Directories", "Skin", "Input/Output" and "Studio", written back only on OK. After OK the caller reloads
// the skins and starts the current driver. User-interface thread.
class SettingsSheet {
public:
    static constexpr const char* CAPTION = "Vantor configuration";
    enum Page { DIRECTORIES, SKIN, INPUT_OUTPUT, STUDIO, PAGE_COUNT };
    static const char* pageTitle(Page p);
    // The driver a first run proposes, so that OK makes the studio sound: ALSA Output.
    static constexpr int32_t FIRST_RUN_DRIVER = 1;

    // `lister` lists a MIDI system's devices; without one, the configuration's own system is asked
    // and another system is made for the asking.
    explicit SettingsSheet(Configuration& configuration, OutputPage::DeviceLister lister = {});

    DirectoryPage& directories() { return directories_; }
    SkinPage& skin() { return skin_; }
    OutputPage& output() { return output_; }
    StudioPage& studio() { return studio_; }
    // A first run: the sheet opens on the stored defaults with the first-run driver chosen.
    void proposeFirstRun();

    // The message that keeps a page from being left (empty: it may be left).
    std::string leavePage(Page p) const;
    // OK: the range message when a page refuses; otherwise every page's values go to the configuration,
    // which writes the settings at once.
    std::string accept();

private:
    Configuration* configuration_;
    DirectoryPage directories_;
    SkinPage skin_;
    OutputPage output_;
    StudioPage studio_;
};

// The devices a MIDI system lists, asking the configuration's own system when it is that one.
std::vector<std::string> listMidiDevices(Configuration& configuration, int32_t backend);

} // namespace vantor
