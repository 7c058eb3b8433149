/*
 * Turns a filter type, cutoff index and resonance index into biquad coefficients and keeps them in
 * one table per process. The cutoff terms and an alpha feed coefficients(), both for a single
 * entry and for the table. filterTable() fills the table under a once flag and publishes its
 * address, from which Filter::update() copies entries. The build setting therefore has to be
 * chosen before the first Filter is made.
 */
#include "sampler/filter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace vantor {

namespace {

// What depends on the cutoff alone: the angular frequency and its sine and cosine, as 32-bit floats.
struct CutoffTerms {
    float omega, sn, cs;
};

// The curve runs from about 80 Hz at cutoff 0 to 13030 Hz at 127, where (127 + 5) / 132 is 1. Sine
// and cosine are taken of omega after its rounding to float, so the three values agree.
CutoffTerms cutoffTerms(int32_t cutoff, double fs) {
    double f = 30.0 + 13000.0 * std::pow((cutoff + 5.0) * 0.007575757575757576, 1.7);  // 1/132
    f = std::min(f, 0.45 * fs);  // below Nyquist; never reached at 44100 Hz and above
    const float omega = static_cast<float>(2.0 * M_PI * f / fs);
    return {omega, static_cast<float>(std::sin(static_cast<double>(omega))),
            static_cast<float>(std::cos(static_cast<double>(omega)))};
}

// Low and high pass: resonance is weaker at low cutoffs.
double lowHighAlpha(const CutoffTerms& t, int32_t cutoff, int32_t resonance) {
    // The base is 1 when cutoff and resonance are both 127, giving sn / 150.1; at cutoff 0 it is
    // 70 / 197, giving about sn / 2.49. The 0.1 keeps the divisor above zero at resonance 0.
    const double base = (cutoff + 70.0) * resonance * static_cast<double>(0.005076142f) * 0.007874015748031496;
    return t.sn / (0.1 + 150.0 * std::pow(base, 4.0));
}

// Grows from 0.1 at resonance 0 to 4.1 at 127.
float bandwidth(int32_t resonance) {
    return static_cast<float>(0.1 + 4.0 * std::pow(resonance * 0.007874015748031496, 4.0));
}

double bandAlpha(const CutoffTerms& t, float bw) { return t.sn * std::sinh(static_cast<double>(bw) * t.omega / t.sn); }

FilterCoefficients coefficients(int32_t type, float cs, double alpha) {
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
    // Dividing by a0 here spares the filter a division per sample; the feedback terms change sign
    // because Filter::process adds all five products.
    return {static_cast<float>(b0 / a0), static_cast<float>(b1 / a0), static_cast<float>(b2 / a0),
            static_cast<float>(-a1 / a0), static_cast<float>(-a2 / a0)};
}

} // namespace

FilterCoefficients computeFilterCoefficients(int32_t type, int32_t cutoff, int32_t resonance, int32_t sampleRate) {
    if (type < FILTER_LOWPASS || type > FILTER_NOTCH || sampleRate <= 0) return {};
    const CutoffTerms t = cutoffTerms(cutoff, sampleRate);
    const double alpha =
        type <= FILTER_HIPASS ? lowHighAlpha(t, cutoff, resonance) : bandAlpha(t, bandwidth(resonance));
    return coefficients(type, t.cs, alpha);
}

const FilterCoefficients* filterTable(int32_t sampleRate) {
    static std::once_flag built;
    static std::unique_ptr<FilterCoefficients[]> table;
    // Concurrent first callers wait here until the table is filled. A first rate of 0 or less
    // leaves the entries zero for good.
    std::call_once(built, [sampleRate] {
        table.reset(new FilterCoefficients[FILTER_TYPE_COUNT * FILTER_STEPS * FILTER_STEPS]());  // type 4 stays 0
        if (sampleRate <= 0) return;
        // The same terms as computeFilterCoefficients, each computed once for the entries that share it.
        float bw[FILTER_STEPS];
        for (int32_t q = 0; q < FILTER_STEPS; ++q) bw[q] = bandwidth(q);
        for (int32_t c = 0; c < FILTER_STEPS; ++c) {
            const CutoffTerms t = cutoffTerms(c, sampleRate);
            for (int32_t q = 0; q < FILTER_STEPS; ++q) {
                const double lowHigh = lowHighAlpha(t, c, q);
                const double band = bandAlpha(t, bw[q]);
                table[filterTableIndex(FILTER_LOWPASS, c, q)] = coefficients(FILTER_LOWPASS, t.cs, lowHigh);
                table[filterTableIndex(FILTER_HIPASS, c, q)] = coefficients(FILTER_HIPASS, t.cs, lowHigh);
                table[filterTableIndex(FILTER_BANDPASS, c, q)] = coefficients(FILTER_BANDPASS, t.cs, band);
                table[filterTableIndex(FILTER_NOTCH, c, q)] = coefficients(FILTER_NOTCH, t.cs, band);
            }
        }
    });
    // The release order pairs with the acquire in Filter::table(), so a thread that sees the
    // pointer also sees the filled entries.
    Filter::table_.store(table.get(), std::memory_order_release);
    return table.get();
}

namespace {
std::atomic<bool> filterBuildsTable{true};
} // namespace

void setFilterBuildsTable(bool builds) { filterBuildsTable.store(builds, std::memory_order_relaxed); }

bool instrumentsNeedFilterTable(const Instrument* instruments, int32_t count) {
    return std::any_of(instruments, instruments + count, [](const Instrument& ins) {
        return ins.filterType >= FILTER_LOWPASS && ins.filterType <= FILTER_NOTCH;
    });
}

Filter::Filter(int32_t sampleRate) {
    if (filterBuildsTable.load(std::memory_order_relaxed)) filterTable(sampleRate);
    reset();
}

void Filter::reset() {
    left = {};
    right = {};
}

// Needs the table built and the settings in range, as neither is checked here.
void Filter::update() { coefficients = table()[filterTableIndex(type, cutoff, resonance)]; }

} // namespace vantor
