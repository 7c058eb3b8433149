#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vantor {

class UndoHistory;

class Song;
struct Instrument;

// The envelope editor's sliders, each writing one field of the instrument.
enum class EnvelopeControl {
    AmpAttack, AmpDecay, AmpSustain, AmpRelease,
    FilterAttack, FilterDecay, FilterSustain, FilterRelease,
    Cutoff, Resonance, EnvelopeAmount,
};
constexpr int32_t ENVELOPE_CONTROLS = 11;

struct SliderRange {
    int32_t minimum;
    int32_t maximum;
};
SliderRange sliderRange(EnvelopeControl control);
// The value's text beside its slider: times as milliseconds at 44100 Hz ("%.2f ms."), sustain and Q
// as "%d%%" of the raw value, the cutoff "%d", the envelope amount in percent ("%.2f").
std::string valueText(EnvelopeControl control, int32_t value);

constexpr std::array<const char*, 5> FILTER_MODE_TEXTS = {"LowPass", "HiPass", "BandPass", "NotchBand", "None"};

// An envelope as its 494 x 101 panel draws it: the polygon through (0, 100), the attack peak, the
// sustain start (twice), and the release end, with a vertical line at `sustainX` from 0 to 100.
struct EnvelopeShape {
    struct Point {
        int32_t x, y;
    };
    std::array<Point, 5> polygon;
    int32_t sustainX;
};
constexpr int32_t ENVELOPE_PANEL_WIDTH = 494;
constexpr int32_t ENVELOPE_PANEL_HEIGHT = 101;
constexpr int32_t SAMPLES_PER_ENVELOPE_PIXEL = 420;

// The envelope editor over `currentInstrument`, taken when it opens. User-interface thread.
class EnvelopeEditor {
public:
    explicit EnvelopeEditor(Song& song);

    int32_t instrument() const { return instrument_; }
    int32_t value(EnvelopeControl control) const;
    void setValue(EnvelopeControl control, int32_t value);  // limited to the slider's range
    int32_t filterMode() const;
    void setFilterMode(int32_t item);  // ignored outside the combo's items

    EnvelopeShape amplitudeShape() const;
    EnvelopeShape filterShape() const;

    // Where its edits are recorded as undo steps (none: not recorded).
    void setHistory(UndoHistory* history) { history_ = history; }

private:
    Instrument& edited() const;
    Song& song_;
    int32_t instrument_;
    UndoHistory* history_ = nullptr;
};

} // namespace vantor
