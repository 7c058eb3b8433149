/*
 * Keeps the four settings pages as one sheet. The constructor fills every page from the
 * configuration, the pages are then edited on their own, and accept() checks them, copies them
 * back and writes the settings. Dropping the sheet without accept() therefore discards the edits.
 */
#include "editor/settings/settings_sheet.h"

#include "midi/midi_backends.h"
#include "midi/midi_input.h"

namespace vantor {

const char* SettingsSheet::pageTitle(Page p) {
    switch (p) {
    case DIRECTORIES: return "Directories";
    case SKIN: return "Skin";
    case INPUT_OUTPUT: return "Input/Output";
    case STUDIO:
    case PAGE_COUNT: break;
    }
    return "Studio";
}

std::vector<std::string> listMidiDevices(Configuration& configuration, int32_t backend) {
    if (backend == configuration.midiBackend()) {
        std::vector<std::string> items;
        configuration.midiInput().listDevices(items);
        items.erase(items.begin());  // "None"
        return items;
    }
    return makeMidiBackend(static_cast<MidiBackendKind>(backend))->devices();
}

SettingsSheet::SettingsSheet(Configuration& configuration, OutputPage::DeviceLister lister)
    : configuration_(&configuration) {
    // The fallback captures the configuration by reference, so the configuration must outlive the
    // lister handed to the output page.
    if (!lister) lister = [&configuration](int32_t backend) { return listMidiDevices(configuration, backend); };
    directories_.prepare(configuration);
    skin_.prepare(configuration);
    output_.prepare(configuration, std::move(lister));
    studio_.prepare(configuration);
}

void SettingsSheet::proposeFirstRun() { output_.selectDriver(FIRST_RUN_DRIVER); }

std::string SettingsSheet::leavePage(Page p) const { return p == INPUT_OUTPUT ? output_.problem() : std::string(); }

std::string SettingsSheet::accept() {
    // Every page is asked before the first one is applied, so a refusal returns with the
    // configuration untouched instead of half updated.
    for (int p = 0; p < PAGE_COUNT; ++p)
        if (std::string problem = leavePage(static_cast<Page>(p)); !problem.empty()) return problem;
    directories_.apply(*configuration_);
    skin_.apply(*configuration_);
    output_.apply(*configuration_);
    studio_.apply(*configuration_);
    configuration_->writeSettings();
    return {};
}

} // namespace vantor
