/*
 * Feeds hand-made plug-in records to describePlugin and checks what comes out. The first test
 * gives a usable record with sloppy contents and expects texts, ranges and the column count to be
 * repaired; the second gives records whose parameter list cannot be walked and expects a refusal
 * that leaves the result untouched.
 */
#include <gtest/gtest.h>

#include <memory>

#include "plugins/native/plugin_description.h"

namespace vantor {
namespace {

using sdk::PluginInfo;
using sdk::PluginParameter;

TEST(PluginDescription, TextsAreReadWithinTheirBoundAndRangesAndColumnsAreRepaired) {
    // A name with no terminator, exactly as long as the bound: reading one byte more would overrun.
    auto unterminated = std::make_unique<char[]>(MOST_PLUGIN_TEXT);
    std::fill_n(unterminated.get(), MOST_PLUGIN_TEXT, 'A');
    // The range runs backwards, 50 to 10, with a default of 99: the ends are swapped to 10..50
    // first, then the default is held to 50.
    const PluginParameter upside{unterminated.get(), nullptr, 50, 10, 0, 99};
    const PluginParameter plain{"Plain", "", -5, 5, 0, -9};
    const PluginParameter* const parameters[] = {&upside, &plain};
    const PluginInfo info{7, 3, 2, parameters, "Name", nullptr, unterminated.get(), "Do", -4};
    PluginDescription d;
    ASSERT_TRUE(describePlugin(&info, d));
    EXPECT_TRUE(d.generator);
    EXPECT_EQ(d.parameters[0].name, std::string(MOST_PLUGIN_TEXT, 'A'));
    EXPECT_EQ(d.author.size(), MOST_PLUGIN_TEXT);
    EXPECT_EQ(d.shortName, "");
    EXPECT_EQ(d.columns, 1);
    EXPECT_EQ(std::tie(d.parameters[0].minValue, d.parameters[0].maxValue, d.parameters[0].defaultValue),
              std::make_tuple(10, 50, 50));
    EXPECT_EQ(d.parameters[1].defaultValue, -5);
    // 2^40 must be compared as 64 bits: cut to 32 bits it is 0, which lies within -5..5 and would
    // come back unclamped.
    EXPECT_EQ(d.clampValue(1, int64_t(1) << 40), 5);
    EXPECT_EQ(d.clampValue(1, -(int64_t(1) << 40)), -5);
}

TEST(PluginDescription, RecordsTheHostCannotUseAreRefused) {
    const PluginParameter p{"P", "", 0, 1, 0, 0};
    const PluginParameter* const withGap[] = {&p, nullptr};
    // withGap holds just two entries, so the oversized count must be refused before the list is
    // walked.
    const PluginInfo cases[] = {
        {0, 0, -1, nullptr, "Negative count", "", "", "", 1},
        {0, 0, MOST_PLUGIN_PARAMETERS + 1, withGap, "Too many", "", "", "", 1},
        {0, 0, 2, nullptr, "No parameter list", "", "", "", 1},
        {0, 0, 2, withGap, "A missing entry", "", "", "", 1},
    };
    for (const PluginInfo& info : cases) {
        PluginDescription d;
        d.name = "kept";
        EXPECT_FALSE(describePlugin(&info, d)) << info.name;
        EXPECT_EQ(d.name, "kept");
    }
    PluginDescription d;
    EXPECT_FALSE(describePlugin(nullptr, d));
    const PluginInfo none{0, 1, 0, nullptr, "No parameters", "N", "", "", 2};
    EXPECT_TRUE(describePlugin(&none, d));
    EXPECT_FALSE(d.generator);
    EXPECT_EQ(d.parameterCount(), 0);
}

} // namespace
} // namespace vantor
