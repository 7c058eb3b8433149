#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sampler/filter.h"

namespace vantor {
namespace {

// The Q a low-pass or high-pass entry was built with, recovered from its coefficients.
double qualityOf(const FilterCoefficients& k) {
    const double alpha = (1.0 + k.c4) / (1.0 - k.c4);  // c4 = -(1 - alpha) / (1 + alpha)
    const double cs = k.c3 * (1.0 + alpha) / 2.0;        // c3 = 2 cs / (1 + alpha)
    return std::sqrt(1.0 - cs * cs) / alpha;
}

TEST(FilterTable, DampingAtTheCorners) {
    struct Case {
        int32_t type, cutoff, resonance;
        double q;
    };
    const Case cases[] = {{FILTER_LOWPASS, 0, 0, 0.1},      {FILTER_LOWPASS, 127, 0, 0.1},
                          {FILTER_LOWPASS, 127, 127, 150.1}, {FILTER_HIPASS, 64, 64, 2.17},
                          {FILTER_LOWPASS, 0, 127, 0.1 + 150.0 * std::pow(70.0 / 197.0, 4.0)}};
    for (const Case& c : cases) {
        const FilterCoefficients k = computeFilterCoefficients(c.type, c.cutoff, c.resonance, 44100);
        EXPECT_NEAR(qualityOf(k), c.q, c.q * 2e-3) << c.type << " " << c.cutoff << " " << c.resonance;
    }
}

TEST(FilterTable, LowPassPassesAndHighPassBlocksSteadyLevels) {
    for (int32_t c = 0; c < FILTER_STEPS; c += 9) {
        for (int32_t q = 0; q < FILTER_STEPS; q += 21) {
            const FilterCoefficients lp = computeFilterCoefficients(FILTER_LOWPASS, c, q, 44100);
            const FilterCoefficients hp = computeFilterCoefficients(FILTER_HIPASS, c, q, 44100);
            EXPECT_NEAR((lp.c0 + lp.c1 + lp.c2) / (1.0 - lp.c3 - lp.c4), 1.0, 1e-2);
            EXPECT_NEAR(hp.c0 + hp.c1 + hp.c2, 0.0, 1e-6);
        }
    }
}

// At a low output rate the top cutoffs would lie above the Nyquist frequency; they are limited below it,
// so every entry stays finite and its response to a bounded input stays bounded.
TEST(FilterTable, LowRatesStayStable) {
    for (int32_t rate : {22050, 44100}) {
        for (int32_t t = FILTER_LOWPASS; t <= FILTER_NOTCH; ++t) {
            for (int32_t c = 0; c < FILTER_STEPS; c += 3) {
                for (int32_t q = 0; q < FILTER_STEPS; q += 9) {
                    const FilterCoefficients k = computeFilterCoefficients(t, c, q, rate);
                    Filter::State state;
                    float peak = 0.0f;
                    for (int n = 0; n < 2048; ++n)
                        peak = std::max(peak, std::fabs(Filter::process(k, state, (n * 7919) % 13 < 6 ? 1.0f : -1.0f)));
                    ASSERT_LT(peak, 2000.0f) << rate << " " << t << " " << c << " " << q;
                }
            }
        }
    }
    // Band-pass damping does not depend on the cutoff: above the limit the entries coincide.
    const FilterCoefficients a = computeFilterCoefficients(FILTER_BANDPASS, 120, 64, 22050);
    const FilterCoefficients b = computeFilterCoefficients(FILTER_BANDPASS, 127, 64, 22050);
    EXPECT_EQ(a.c0, b.c0);
    EXPECT_EQ(a.c3, b.c3);
    EXPECT_NE(computeFilterCoefficients(FILTER_BANDPASS, 90, 64, 22050).c3, b.c3);
}

TEST(Filter, TableIsBuiltOnceAndUpdateProcessReset) {
    Filter filter(44100);
    EXPECT_EQ(filterTable(22050), filterTable(44100));  // never rebuilt for another rate
    for (int32_t t = 0; t < FILTER_TYPE_COUNT; ++t)
        for (int32_t c = 0; c < FILTER_STEPS; ++c)
            for (int32_t q = 0; q < FILTER_STEPS; ++q) {
                const FilterCoefficients e = computeFilterCoefficients(t, c, q, 44100);
                const FilterCoefficients& k = filterTable(0)[filterTableIndex(t, c, q)];
                ASSERT_TRUE(k.c0 == e.c0 && k.c1 == e.c1 && k.c2 == e.c2 && k.c3 == e.c3 && k.c4 == e.c4)
                    << t << " " << c << " " << q;
            }
    filter.type = FILTER_LOWPASS;
    filter.cutoff = 40;
    filter.resonance = 10;
    filter.update();
    const FilterCoefficients k = filterTable(0)[filterTableIndex(FILTER_LOWPASS, 40, 10)];
    EXPECT_EQ(filter.coefficients.c0, k.c0);
    EXPECT_EQ(filter.coefficients.c4, k.c4);
    const float y0 = filter.processLeft(1.0f);
    const float y1 = filter.processLeft(0.0f);
    EXPECT_EQ(y0, k.c0);
    EXPECT_EQ(y1, k.c1 * 1.0f + k.c3 * y0);
    EXPECT_EQ(filter.processRight(1.0f), k.c0);  // its own state
    filter.reset();
    EXPECT_EQ(filter.processLeft(1.0f), k.c0);
}

} // namespace
} // namespace vantor
