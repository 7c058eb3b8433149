/*
 * Holds the directory lines while the settings are open: prepare() copies them in, setText() marks
 * a line as changed and apply() writes the marked ones back.
 */
#include "editor/settings/settings_pages.h"

#include "config/default_directories.h"

namespace vantor {

const char* DirectoryPage::groupTitle(Configuration::Directory d) {
    switch (d) {
    case Configuration::SONGS: return "Song directory";
    case Configuration::INSTRUMENTS: return "Instrument directory";
    case Configuration::PLUGINS: return "Plug-in directory";
    // VST and out-of-range values share the title after the switch.
    case Configuration::VST:
    case Configuration::DIRECTORY_COUNT: break;
    }
    return "VST Plug-in directory";
}

void DirectoryPage::prepare(const Configuration& configuration) {
    for (int d = 0; d < Configuration::DIRECTORY_COUNT; ++d) {
        const auto& configured = configuration.directory(static_cast<Configuration::Directory>(d));
        // A directory that is not configured shows as an empty line. Left untouched, its flag
        // stays false, so apply() does not store that empty text as a setting.
        texts_[d] = configured ? *configured : std::string();
        changed_[d] = false;
    }
}

void DirectoryPage::setText(Configuration::Directory d, std::string text) {
    texts_[d] = std::move(text);
    changed_[d] = true;
}

void DirectoryPage::apply(Configuration& configuration) const {
    for (int d = 0; d < Configuration::DIRECTORY_COUNT; ++d)
        if (changed_[d])
            configuration.setDirectory(static_cast<Configuration::Directory>(d), absoluteDirectory(texts_[d]));
}

} // namespace vantor
