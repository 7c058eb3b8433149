#pragma once
#include <atomic>
#include <cstdint>

#include "engine/song/instrument.h"

namespace vantor {

constexpr int FILTER_TYPE_COUNT = 5;
constexpr int FILTER_STEPS = 128;  // cutoff and resonance indices 0..127

struct FilterCoefficients {
    float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f, c4 = 0.0f;
};

inline int32_t filterTableIndex(int32_t type, int32_t cutoff, int32_t resonance) {
    return (type * FILTER_STEPS + cutoff) * FILTER_STEPS + resonance;
}

// The biquad coefficients of one entry for output rate `sampleRate` (types 0..3; type 4 is all zero).
// Cutoff frequencies are limited to 0.45 of the rate, so that low rates stay stable.
FilterCoefficients computeFilterCoefficients(int32_t type, int32_t cutoff, int32_t resonance, int32_t sampleRate);

// FILTER_TABLE: 5 x 128 x 128 entries, built once per process for the rate of the first call and never
// rebuilt; later calls return the same table whatever rate they name. Thread-safe.
const FilterCoefficients* filterTable(int32_t sampleRate);

// Whether the first Filter builds FILTER_TABLE (the default). A program that plays only songs it has
// loaded turns this off before it loads one and builds the table itself when an instrument of the song
// has a filter (instrumentsNeedFilterTable), sparing the others the table's time and memory.
void setFilterBuildsTable(bool builds);
bool instrumentsNeedFilterTable(const Instrument* instruments, int32_t count);

// One voice's two-pole filter: settings, current coefficients and a state per channel.
class Filter {
public:
    // Builds FILTER_TABLE for `sampleRate` when this is the first Filter (see setFilterBuildsTable), then
    // clears the state.
    explicit Filter(int32_t sampleRate);

    void reset();   // both channel states to 0; coefficients and settings stay
    void update();  // copies entry (type, cutoff, resonance) into the coefficients; types 0..3 only

    struct State {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };
    static float process(const FilterCoefficients& c, State& s, float x) {
        const float y = c.c0 * x + c.c1 * s.x1 + c.c2 * s.x2 + c.c3 * s.y1 + c.c4 * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }
    float processLeft(float x) { return process(coefficients, left, x); }
    float processRight(float x) { return process(coefficients, right, x); }
    bool active() const { return type >= FILTER_LOWPASS && type <= FILTER_NOTCH; }
    // FILTER_TABLE once built; an active filter plays only after that.
    static const FilterCoefficients* table() { return table_.load(std::memory_order_acquire); }

    int32_t type = FILTER_NONE;
    int32_t cutoff = 0;
    int32_t resonance = 0;
    FilterCoefficients coefficients;
    State left;
    State right;

private:
    friend const FilterCoefficients* filterTable(int32_t sampleRate);
    static inline std::atomic<const FilterCoefficients*> table_{nullptr};
};

} // namespace vantor
