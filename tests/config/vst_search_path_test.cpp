/*
 * Checks, through a single table, which directories vstSearchDirectories returns for two
 * environment lists, a home directory and the user's own directory. The rows run in order of
 * precedence, from a first list that is set down to no home at all. Each row gives the exact order
 * expected, and a failing row prints its two list strings.
 */
#include <gtest/gtest.h>

#include "config/vst_search_path.h"

namespace vantor {
namespace {

using Dirs = std::vector<std::string>;

TEST(VstSearchPath, EnvironmentListsThenDefaultsThenTheUsersDirectory) {
    const Dirs system = {"/usr/local/lib/vst", "/usr/local/lib/lxvst", "/usr/lib/vst", "/usr/lib/lxvst"};
    Dirs withHome = {"/home/u/.vst", "/home/u/.lxvst"};
    withHome.insert(withHome.end(), system.begin(), system.end());
    withHome.push_back("/mine");
    // When the user's directory is also a default, it drops out of its early place and comes once,
    // at the end; the other defaults keep their order.
    Dirs homeVstLast = {"/home/u/.lxvst"};
    homeVstLast.insert(homeVstLast.end(), system.begin(), system.end());
    homeVstLast.push_back("/home/u/.vst");
    Dirs noHome = system;
    noHome.push_back("/mine");
    const struct {
        VstSearchEnvironment env;
        std::string vstDir;
        Dirs expected;
    } cases[] = {
        {{"/a:/b", "/ignored", "/home/u"}, "/mine", {"/a", "/b", "/mine"}},
        {{"", "/v1:/v2/", "/home/u"}, "/mine", {"/v1", "/v2/", "/mine"}},
        // Empty and relative elements would name places below the working directory.
        {{"::rel:/a::./b:/c", "", "/home/u"}, "", {"/a", "/c"}},
        {{":", "/v", "/home/u"}, "/mine", {"/mine"}},  // set, but lists nothing usable
        {{"", "", "/home/u"}, "/mine", withHome},
        {{"", "", "/home/u"}, "/home/u/.vst", homeVstLast},
        {{"", "", ""}, "/mine", noHome},
        {{"/a:/b:/a", "", ""}, "/b", {"/a", "/b"}},  // each named once, at its last place
    };
    for (const auto& c : cases)
        EXPECT_EQ(vstSearchDirectories(c.vstDir, c.env), c.expected) << c.env.lxvstPath << " | " << c.env.vstPath;
}

} // namespace
} // namespace vantor
