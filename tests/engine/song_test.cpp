#include <gtest/gtest.h>

#include "support/test_song.h"

namespace vantor {
namespace {

TEST(Song, NewSongHasOnlyTheMaster) {
    test::SongFixture f;
    Song& s = *f.song;
    ASSERT_TRUE(s.isActive(0));
    EXPECT_STREQ(s.machines[0]->name, "Master");
    EXPECT_EQ(s.machines[0]->x, 320);
    EXPECT_EQ(s.samplesPerTick, 5292);
}

} // namespace
} // namespace vantor
