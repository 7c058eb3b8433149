/*
 * Ties each tick box of the studio page to a bool in the configuration through one table of texts
 * and member pointers. prepare() and apply() run over the same table, so an option needs no code
 * of its own in either.
 */
#include "editor/settings/settings_pages.h"

namespace vantor {

namespace {

struct OptionRow {
    const char* text;
    bool Configuration::*flag;
};
// In the order of StudioPage::Option.
constexpr OptionRow OPTIONS[] = {
    {"Show the about box at start-up", &Configuration::showAboutAtStartUp},
    {"Show a song's title, credits and comments after Open", &Configuration::showSongInformation},
    {"Ask \"Are you sure?\" after \"Save changes?\" was answered", &Configuration::confirmAfterSaveChanges},
    {"Tell \"Song Saved\" in a message box", &Configuration::songSavedBox},
    {"New songs start from the template (a Sampler wired to the Master)", &Configuration::newSongFromTemplate},
    {"Wire a new machine to the Master", &Configuration::wireNewMachines},
    {"Add machine (F9) places the machine under the pointer", &Configuration::newMachineAtPointer},
    {"Open the main window maximised", &Configuration::startMaximised},
};
// A missing or surplus row stops the build, but two swapped rows do not: a new option must take
// the same position here as in the enum.
static_assert(std::size(OPTIONS) == StudioPage::OPTION_COUNT);

} // namespace

const char* StudioPage::optionText(Option o) { return OPTIONS[o].text; }

void StudioPage::prepare(const Configuration& configuration) {
    for (int o = 0; o < OPTION_COUNT; ++o) ticked_[o] = configuration.*OPTIONS[o].flag;
}

void StudioPage::apply(Configuration& configuration) const {
    for (int o = 0; o < OPTION_COUNT; ++o) configuration.*OPTIONS[o].flag = ticked_[o];
}

} // namespace vantor
