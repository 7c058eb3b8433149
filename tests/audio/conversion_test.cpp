/*
 * Checks how float stereo frames become packed 16-bit words, with and without dither, and what the
 * silent driver reports. The plain cases convert one frame at a time through a small helper. The
 * dithered ones depend on a generator state that lives outside the tests, so each sets it before
 * converting and the last puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/audio_driver.h"
#include "audio/sample_conversion.h"

namespace vantor {
namespace {

int16_t plainLeft(float x) {
    const float frame[2] = {x, 0.0f};
    uint32_t word = 0;
    convertPlain(frame, &word, 1);
    return static_cast<int16_t>(word & 0xFFFF);
}

TEST(Conversion, PlainRoundsTiesToEvenAndClips) {
    // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2. Values beyond the
    // 16-bit range clip, infinity included, and NaN becomes 0.
    const std::pair<float, int16_t> cases[] = {
        {0.5f, 0},          {1.5f, 2},          {-2.5f, -2},         {2.4f, 2},         {-0.6f, -1},
        {32767.4f, 32767},  {32767.5f, 32767},  {1e9f, 32767},       {-32768.5f, -32768}, {-32769.0f, -32768},
        {-1e9f, -32768},    {std::numeric_limits<float>::infinity(), 32767},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(plainLeft(x), expected) << x;
}

TEST(Conversion, WordHoldsLeftLowAndRightHigh) {
    const float frames[4] = {1.0f, -1.0f, -32768.0f, 32767.0f};
    uint32_t words[2] = {};
    convertPlain(frames, words, 2);
    EXPECT_EQ(words[0], 0xFFFF0001u);
    EXPECT_EQ(words[1], 0x7FFF8000u);
}

TEST(Conversion, DitherGeneratorSequence) {
    EXPECT_EQ(nextDitherState(DITHER_INITIAL_STATE), 333813617u);
    EXPECT_EQ(nextDitherState(333813617u), 1061951830u);
    // The expected value is worked out in 64 bits because the product overflows 32; the modulus
    // keeps every state below 2^31.
    for (uint32_t s : {1u, 12345u, 0x7FFFFFFFu, 381296920u})
        EXPECT_EQ(nextDitherState(s), static_cast<uint32_t>((uint64_t(s) * 1103515245u + 12345u) % (1u << 31)));
}

TEST(Conversion, DitheredSilenceIsNeverNegative) {
    setDitherState(DITHER_INITIAL_STATE);
    std::vector<float> silence(2 * 4096, 0.0f);
    std::vector<uint32_t> words(4096);
    convertDithered(silence.data(), words.data(), 4096);
    bool sawOne = false;
    for (uint32_t w : words) {
        for (int16_t v : {static_cast<int16_t>(w & 0xFFFF), static_cast<int16_t>(w >> 16)}) {
            // The draw, from 0 to 1, is added before rounding, so a zero sample can become 0 or 1
            // but not -1.
            ASSERT_TRUE(v == 0 || v == 1) << v;
            sawOne = sawOne || v == 1;
        }
    }
    EXPECT_TRUE(sawOne);
    EXPECT_NE(ditherState(), DITHER_INITIAL_STATE) << "the generator keeps its state across calls";
}

TEST(Conversion, DitherDrawsForTheRightSampleFirst) {
    // r1 = 333813617 / (2^31 - 1) ≈ 0.155 goes to the right sample, r2 ≈ 0.495 to the left.
    setDitherState(DITHER_INITIAL_STATE);
    const float frame[2] = {0.2f, 0.2f};
    uint32_t word = 0;
    convertDithered(frame, &word, 1);
    // On the right 0.2 + 0.155 = 0.355 rounds to 0; on the left 0.2 + 0.495 = 0.695 rounds to 1.
    // Drawing in the other order would swap the two halves.
    EXPECT_EQ(word >> 16, 0u);
    EXPECT_EQ(word & 0xFFFF, 1u);
    EXPECT_EQ(ditherState(), 1061951830u);
    setDitherState(DITHER_INITIAL_STATE);
}

TEST(SilentDriver, NeverRuns) {
    SilentDriver driver;
    EXPECT_FALSE(driver.Enable(true));
    EXPECT_TRUE(driver.Initialized());
    EXPECT_TRUE(driver.Configured());
    EXPECT_STREQ(driver.GetDriverInfo(), "Silent");
    EXPECT_EQ(driver.GetWritePos(), 0);
    EXPECT_EQ(driver.GetNumBuffers(), 0);
    EXPECT_EQ(driver.samplesPerSec, 44100);
}

} // namespace
} // namespace vantor
