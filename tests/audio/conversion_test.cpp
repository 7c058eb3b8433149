#include <gtest/gtest.h>

#include "audio/sample_conversion.h"

namespace vantor {
namespace {

TEST(Conversion, Smoke) {
    const float frame[2] = {1.0f, -1.0f};
    uint32_t word = 0;
    convertPlain(frame, &word, 1);
    EXPECT_EQ(word, 0xFFFF0001u);
}

} // namespace
} // namespace vantor
