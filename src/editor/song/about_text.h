#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace vantor {

// The texts of the about box and the greetings dialog.
struct Contribution {
    const char* name;
    const char* contribution;
};

const char* releaseNumber();
// "Version %s, %s" with the release number and date.
std::string versionLine();
// The contributors list: the heading "Name\t\t\t\t\tContribution", then one line per contributor,
// aligned for a fixed-pitch font with a tab every TAB_CHARACTERS characters.
inline constexpr size_t TAB_CHARACTERS = 6;
inline constexpr size_t CONTRIBUTION_COLUMN = 30;  // where the heading's "Contribution" starts
std::string contributorsText();
// The line crediting the VST 2.0 technology.
const char* vstCreditLine();

const char* greetingsHeading();
const std::vector<std::string>& greetedNames();

} // namespace vantor
