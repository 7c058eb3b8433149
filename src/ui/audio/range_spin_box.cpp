/*
 * Opens the spin box's own range to 0 through 9999999 and applies the narrower limits only when
 * stepping.
 */
#include "ui/audio/range_spin_box.h"

#include <algorithm>

namespace vantor {

namespace {
constexpr int TYPED_LIMIT = 9999999;  // what the field takes while typing
}

RangeSpinBox::RangeSpinBox(int low, int high, int step, QWidget* parent) : QSpinBox(parent), low_(low), high_(high) {
    setRange(0, TYPED_LIMIT);
    setSingleStep(step);
    setAccelerated(true);
}

// With limits 10 and 100 and a typed 500, one step down lands on 100.
void RangeSpinBox::stepBy(int steps) { setValue(std::clamp(value() + steps * singleStep(), low_, high_)); }

QAbstractSpinBox::StepEnabled RangeSpinBox::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value() < high_) enabled |= StepUpEnabled;
    if (value() > low_) enabled |= StepDownEnabled;
    return enabled;
}

} // namespace vantor
