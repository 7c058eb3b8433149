/*
 * Maps each slider to an integer field of one instrument and turns the stored envelope times into
 * points for drawing. A control selects a field through `fieldOf`, and `value` and `setValue` both
 * go through that mapping. Writes are first limited by `sliderRange`, then handed to
 * `storeRecorded` for the undo step and the locked store. The shapes are worked out from the
 * fields on each call, so a redraw after an edit needs no other update.
 */
#include "editor/instruments/envelope_editor.h"

#include <algorithm>

#include "editor/instruments/instrument_edits.h"
#include "engine/system/messages.h"

namespace vantor {

namespace {

// A stored time of 44100 samples therefore reads "1000.00 ms.", and the smallest attack, 1, reads
// "0.02 ms.".
constexpr double MS_PER_SAMPLE = 0.0226757;  // 1000 / 44100, whatever the output rate
constexpr double PERCENT_PER_ENVELOPE_STEP = 0.78125;  // 100 / 128

// Returns a pointer to member, so one table serves both reading and writing. A new control needs a
// case here, in `sliderRange` and, unless it is a time, in `valueText`.
int32_t Instrument::*fieldOf(EnvelopeControl control) {
    switch (control) {
    case EnvelopeControl::AmpAttack: return &Instrument::ampAttack;
    case EnvelopeControl::AmpDecay: return &Instrument::ampDecay;
    case EnvelopeControl::AmpSustain: return &Instrument::ampSustain;
    case EnvelopeControl::AmpRelease: return &Instrument::ampRelease;
    case EnvelopeControl::FilterAttack: return &Instrument::filterAttack;
    case EnvelopeControl::FilterDecay: return &Instrument::filterDecay;
    case EnvelopeControl::FilterSustain: return &Instrument::filterSustain;
    case EnvelopeControl::FilterRelease: return &Instrument::filterRelease;
    case EnvelopeControl::Cutoff: return &Instrument::cutoff;
    case EnvelopeControl::Resonance: return &Instrument::resonance;
    case EnvelopeControl::EnvelopeAmount: return &Instrument::envelopeAmount;
    }
    return &Instrument::cutoff;
}

// Pixels of a stage: one per 420 samples, never negative.
int32_t stagePixels(int32_t samples) { return std::max(samples, 0) / SAMPLES_PER_ENVELOPE_PIXEL; }

// y runs downwards: 0 is the peak and 100 is silence. Attack 4200, decay 8400, sustain 75 and
// release 4200 give (0,100), (10,0), (30,25), (30,25), (40,100) and `sustainX` 30. At the slider
// maximum each stage takes 156 pixels, so the three together reach 468 and stay inside the 494
// pixel panel.
EnvelopeShape shapeOf(int32_t attack, int32_t decay, int32_t sustainPixels, int32_t release) {
    const int32_t a = stagePixels(attack);
    const int32_t ad = a + stagePixels(decay);
    const int32_t s = std::clamp(sustainPixels, 0, 100);
    EnvelopeShape shape;
    shape.polygon = {{{0, 100}, {a, 0}, {ad, 100 - s}, {ad, 100 - s}, {ad + stagePixels(release), 100}}};
    shape.sustainX = ad;
    return shape;
}

} // namespace

SliderRange sliderRange(EnvelopeControl control) {
    switch (control) {
    case EnvelopeControl::AmpAttack:
    case EnvelopeControl::AmpDecay:
    case EnvelopeControl::FilterAttack:
    case EnvelopeControl::FilterDecay: return {1, 65536};
    case EnvelopeControl::AmpRelease:
    case EnvelopeControl::FilterRelease: return {16, 65536};
    case EnvelopeControl::AmpSustain: return {1, 100};
    case EnvelopeControl::FilterSustain: return {1, 128};
    case EnvelopeControl::Cutoff:
    case EnvelopeControl::Resonance: return {0, 127};
    case EnvelopeControl::EnvelopeAmount: return {-128, 128};
    }
    return {0, 0};
}

std::string valueText(EnvelopeControl control, int32_t value) {
    switch (control) {
    case EnvelopeControl::AmpSustain:
    case EnvelopeControl::FilterSustain:
    case EnvelopeControl::Resonance: return formatMessage("%d%%", value);
    case EnvelopeControl::Cutoff: return formatMessage("%d", value);
    case EnvelopeControl::EnvelopeAmount: return formatMessage("%.2f", value * PERCENT_PER_ENVELOPE_STEP);
    default: return formatMessage("%.2f ms.", value * MS_PER_SAMPLE);
    }
}

// The index is fixed here, so a later change of `currentInstrument` does not move an open editor
// to another instrument.
EnvelopeEditor::EnvelopeEditor(Song& song)
    : song_(song), instrument_(std::clamp<int32_t>(song.currentInstrument, 0, MAX_INSTRUMENTS - 1)) {}

Instrument& EnvelopeEditor::edited() const { return song_.instruments[instrument_]; }

int32_t EnvelopeEditor::value(EnvelopeControl control) const { return edited().*fieldOf(control); }

void EnvelopeEditor::setValue(EnvelopeControl control, int32_t value) {
    const SliderRange range = sliderRange(control);
    // A value outside the range is pulled to the nearer end: a cutoff of 200 is stored as 127.
    storeRecorded(history_, "Envelope", song_, edited().*fieldOf(control), std::clamp(value, range.minimum, range.maximum));
}

int32_t EnvelopeEditor::filterMode() const { return edited().filterType; }

void EnvelopeEditor::setFilterMode(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(FILTER_MODE_TEXTS.size())) return;
    storeRecorded(history_, "Envelope", song_, edited().filterType, item);
}

EnvelopeShape EnvelopeEditor::amplitudeShape() const {
    const Instrument& i = edited();
    return shapeOf(i.ampAttack, i.ampDecay, i.ampSustain, i.ampRelease);
}

EnvelopeShape EnvelopeEditor::filterShape() const {
    const Instrument& i = edited();
    // Filter sustain is stored on a scale of 128 while `shapeOf` expects 0..100, so 64 becomes 50.
    // The amplitude sustain is already on 0..100 and is passed as it is.
    return shapeOf(i.filterAttack, i.filterDecay, i.filterSustain * 100 / 128, i.filterRelease);
}

} // namespace vantor
