#include "sampler/filter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace vantor {

FilterCoefficients computeFilterCoefficients(int32_t type, int32_t cutoff, int32_t resonance, int32_t sampleRate) {
    if (type < FILTER_LOWPASS || type > FILTER_NOTCH || sampleRate <= 0) return {};
    const double fs = sampleRate;
    const double c = cutoff;
    const double q = resonance;
    double f = 30.0 + 13000.0 * std::pow((c + 5.0) * 0.007575757575757576, 1.7);  // 1/132
    f = std::min(f, 0.45 * fs);  // below Nyquist; never reached at 44100 Hz and above
    const float omega = static_cast<float>(2.0 * M_PI * f / fs);
    const float sn = static_cast<float>(std::sin(static_cast<double>(omega)));
    const float cs = static_cast<float>(std::cos(static_cast<double>(omega)));
    double alpha;
    if (type <= FILTER_HIPASS) {
        const double base = (c + 70.0) * q * static_cast<double>(0.005076142f) * 0.007874015748031496;
        const double qFactor = 0.1 + 150.0 * std::pow(base, 4.0);
        alpha = sn / qFactor;
    } else {
        const float bw = static_cast<float>(0.1 + 4.0 * std::pow(q * 0.007874015748031496, 4.0));
        alpha = sn * std::sinh(static_cast<double>(bw) * omega / sn);
    }
    const double a0 = 1.0 + alpha;
    const double a1 = -2.0 * cs;
    const double a2 = 1.0 - alpha;
    double b0, b1, b2;
    switch (type) {
    case FILTER_LOWPASS: b0 = (1.0 - cs) / 2.0; b1 = 1.0 - cs; b2 = (1.0 - cs) / 2.0; break;
    case FILTER_HIPASS: b0 = (1.0 + cs) / 2.0; b1 = -(1.0 + cs); b2 = (1.0 + cs) / 2.0; break;
    case FILTER_BANDPASS: b0 = alpha; b1 = 0.0; b2 = -alpha; break;
    default: b0 = 1.0; b1 = -2.0 * cs; b2 = 1.0; break;
    }
    return {static_cast<float>(b0 / a0), static_cast<float>(b1 / a0), static_cast<float>(b2 / a0),
            static_cast<float>(-a1 / a0), static_cast<float>(-a2 / a0)};
}

const FilterCoefficients* filterTable(int32_t sampleRate) {
    static std::once_flag built;
    static std::unique_ptr<FilterCoefficients[]> table;
    std::call_once(built, [sampleRate] {
        table.reset(new FilterCoefficients[FILTER_TYPE_COUNT * FILTER_STEPS * FILTER_STEPS]());
        for (int32_t t = 0; t < FILTER_TYPE_COUNT; ++t)
            for (int32_t c = 0; c < FILTER_STEPS; ++c)
                for (int32_t q = 0; q < FILTER_STEPS; ++q)
                    table[filterTableIndex(t, c, q)] = computeFilterCoefficients(t, c, q, sampleRate);
    });
    return table.get();
}

Filter::Filter(int32_t sampleRate) : table_(filterTable(sampleRate)) { reset(); }

void Filter::reset() {
    left = {};
    right = {};
}

void Filter::update() { coefficients = table_[filterTableIndex(type, cutoff, resonance)]; }

} // namespace vantor
