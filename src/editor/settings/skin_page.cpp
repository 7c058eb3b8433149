/*
 * Moves the skin paths, their active flags and the colours between the configuration and the
 * page's own copies. prepare() reads them and apply() writes them back, both walking the colours
 * through the same field list so that the two directions cannot disagree about the order.
 */
#include "editor/settings/settings_pages.h"

namespace vantor {

namespace {
constexpr const char* COLOUR_TITLES[] = {"BgColour...", "BgColour...", "Sampler", "Effects", "Master",
                                         "PluginFX",    "Vu. Bar",     "Backgr.", "OnClip", "Playing line"};
// Checks the number of titles only; their order must be kept in step with the Colour enum and
// colourFields() by hand.
static_assert(std::size(COLOUR_TITLES) == SkinPage::COLOUR_COUNT);

// The configuration's colour fields in the page's order.
template <typename C>
auto colourFields(C& c) {
    // Being a template, this yields pointers to const for prepare() and writable ones for apply().
    return std::array{&c.machineBackgroundColour, &c.patternBackgroundColour, &c.samplerColour, &c.effectsColour,
            &c.masterColour,            &c.pluginFxColour,          &c.vuBarColour,   &c.vuBackgroundColour,
            &c.vuClipColour,            &c.playingLineColour};
}

std::string cut(std::string text, size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}
} // namespace

const char* SkinPage::rowTitle(Row r) { return r == MACHINE_VIEW ? "Machine View" : "Pattern View"; }
const char* SkinPage::colourTitle(Colour c) { return COLOUR_TITLES[c]; }

void SkinPage::prepare(const Configuration& configuration) {
    const Configuration& c = configuration;
    // Paths are shortened on the way in, and apply() cuts them again to the stored length, which
    // is a separate limit.
    paths_ = {cut(c.machineSkinPath, PAGE_PATH_LENGTH), cut(c.patternSkinPath, PAGE_PATH_LENGTH)};
    active_ = {c.machineSkinActive, c.patternSkinActive};
    const auto fields = colourFields(c);
    for (size_t i = 0; i < fields.size(); ++i) colours_[i] = *fields[i];
    options_.prepare(configuration);
}

void SkinPage::setPath(Row r, std::string path) { paths_[r] = cut(std::move(path), PAGE_PATH_LENGTH); }

void SkinPage::chooseBitmap(Row r, std::string path) {
    // Picking a bitmap also switches the row on, whereas setPath() alone leaves the flag as it
    // was.
    setPath(r, std::move(path));
    active_[r] = true;
}

void SkinPage::apply(Configuration& configuration) const {
    configuration.machineSkinPath = cut(paths_[MACHINE_VIEW], STORED_PATH_LENGTH);
    configuration.patternSkinPath = cut(paths_[PATTERN_VIEW], STORED_PATH_LENGTH);
    configuration.machineSkinActive = active_[MACHINE_VIEW];
    configuration.patternSkinActive = active_[PATTERN_VIEW];
    const auto fields = colourFields(configuration);
    for (size_t i = 0; i < fields.size(); ++i) *fields[i] = colours_[i];
    options_.apply(configuration);
}

} // namespace vantor
