/*
 * Supplies the fixed texts of the about box and the greetings, and lays out the contributors as a
 * table padded with tabs. The release number comes from one constant, so versionLine and
 * releaseNumber agree.
 */
#include "editor/song/about_text.h"

namespace vantor {

namespace {
constexpr const char* RELEASE_NUMBER = "0.1.0";
constexpr const char* RELEASE_DATE = "22 December 2026";

constexpr Contribution CONTRIBUTORS[] = {
    {"The Vantor developers", "Engine, player and song files"},
    {"", "Sampler, resampler and filter tables"},
    {"", "Built-in effects and the plug-in hosts"},
    {"", "Studio windows, pattern editor and drawing"},
    {"", "ALSA and JACK output, MIDI input"},
    {"Everyone who tried it", "Songs, bug reports and ideas"},
};
} // namespace

const char* releaseNumber() { return RELEASE_NUMBER; }

std::string versionLine() { return std::string("Version ") + RELEASE_NUMBER + ", " + RELEASE_DATE; }

std::string contributorsText() {
    std::string text = "Name\t\t\t\t\tContribution\n";
    for (const Contribution& c : CONTRIBUTORS) {
        const std::string name = c.name;
        text += name;
        // Each contribution starts where the heading's does: 5 tabs after "Name".
        const size_t column = CONTRIBUTION_COLUMN / TAB_CHARACTERS;
        const size_t reached = name.size() / TAB_CHARACTERS;
        // Counts the tabs still needed after the stops the name has passed. "The Vantor
        // developers" has 21 characters, 21 / 6 = 3 stops, so 5 - 3 = 2 tabs lead to columns 24
        // and 30. A name of 30 characters or more still gets one tab, so that it never runs into
        // its contribution.
        text.append(reached < column ? column - reached : 1, '\t');
        text += c.contribution;
        text += '\n';
    }
    return text;
}

const char* vstCreditLine() { return "VST is a trademark of Steinberg Media Technologies GmbH"; }

const char* greetingsHeading() {
    return "Thanks to the whole tracker and modular music community, who keep making music with "
           "patterns, samples and machines.";
}

const std::vector<std::string>& greetedNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = {
        "Everyone who makes music in the tracker manner",
        "The demo scene",
        "The free software audio community",
        "ALSA and JACK developers",
        "Qt developers",
        "Debian",
        "Plug-in authors everywhere",
        "Every musician who sent a song",
        "Everyone who reported a bug",
    };
    return names;
}

} // namespace vantor
