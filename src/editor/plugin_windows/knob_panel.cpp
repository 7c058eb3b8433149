/*
 * Models a panel of knobs without drawing it: parameters are laid out in cells, values mapped to
 * strip pictures, and drags, typed values, Reset and Random turned into parameter changes. Values
 * are read from the ParameterSource and changed through ParameterEdits. A press fixes the
 * parameter, start value and start height, and drag computes from those until release. Layout and
 * hit-testing share one numbering that runs down each column and depends on rows().
 */
#include "editor/plugin_windows/knob_panel.h"

#include <algorithm>
#include <cctype>

#include "editor/pseudo_random.h"
#include "editor/plugin_windows/parameter_edits.h"
#include "editor/plugin_windows/parameter_source.h"
#include "engine/system/messages.h"

namespace vantor {

KnobColours normalKnobColours() { return {0x938D78, 0xEEDDCC, 0x837D68, 0xFFEE44}; }
KnobColours draggedKnobColours() { return {0x93AFBC, 0xEEEEEE, 0x839FAC, 0xFFFF66}; }

int32_t nativeKnobColumns(int32_t columns) { return std::max(1, columns); }

int32_t vstKnobColumns(int32_t count) {
    if (int64_t(count) * knob::KNOB_SIZE < 133) return 1;
    // For 100 parameters, 4 columns are 536 wide against 25 * 28 = 700, and 5 are 670 against 560,
    // so the result is 5.
    int32_t c = 2;
    while (int64_t(c) * knob::CELL_WIDTH < int64_t(count / c) * knob::KNOB_SIZE) ++c;
    return c;
}

int32_t knobPicture(int32_t value, int32_t minValue, int32_t maxValue) {
    if (maxValue == minValue) return 0;
    // Worked in 64 bits because max - min can exceed 32. Value 64 in 0..127 gives 64 * 63 / 127 =
    // 31.
    const int64_t index = (int64_t(value) - minValue) * (knob::PICTURES - 1) / (int64_t(maxValue) - minValue);
    return static_cast<int32_t>(std::clamp<int64_t>(index, 0, knob::PICTURES - 1));
}

int64_t parseNewValue(std::string_view text) {
    text = text.substr(0, std::min(text.size(), knob::NEW_VALUE_DIGITS));
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    int64_t value = 0;
    // 15 characters hold at most 15 digits: no overflow in 64 bits.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) value = value * 10 + (text[at] - '0');
    return negative ? -value : value;
}

KnobPanel::KnobPanel(ParameterSource& source, ParameterEdits& edits, int32_t columns)
    : source_(&source), edits_(&edits), columns_(std::max(1, columns)) {}

// Rounds up: 10 parameters in 4 columns need 3 rows. No parameters give 0 rows.
int32_t KnobPanel::rows() const { return (source_->parameterCount() + columns_ - 1) / columns_; }

int32_t KnobPanel::parameterAt(int32_t x, int32_t y) const {
    const int32_t r = rows();
    if (x < 0 || y < 0 || x >= width() || y >= r * knob::CELL_HEIGHT) return -1;
    // With 3 rows, the point (140, 30) lies in column 1, row 1, which is index 1 * 3 + 1 = 4.
    const int32_t index = (x / knob::CELL_WIDTH) * r + y / knob::CELL_HEIGHT;
    return index < source_->parameterCount() ? index : -1;
}

KnobCell KnobPanel::cell(int32_t cellIndex) const {
    KnobCell c;
    // Held to at least 1 because the divisions below would otherwise divide by zero when there are
    // no parameters.
    const int32_t r = std::max(1, rows());
    c.x = (cellIndex / r) * knob::CELL_WIDTH;
    c.y = (cellIndex % r) * knob::CELL_HEIGHT;
    c.colours = normalKnobColours();
    if (cellIndex < 0 || cellIndex >= source_->parameterCount()) return c;
    const int32_t value = source_->value(cellIndex);
    c.parameter = cellIndex;
    c.picture = knobPicture(value, source_->minValue(cellIndex), source_->maxValue(cellIndex));
    c.name = source_->name(cellIndex);
    c.valueText = source_->valueText(cellIndex, value);
    if (dragging_ && cellIndex == selected_) c.colours = draggedKnobColours();
    return c;
}

bool KnobPanel::press(int32_t x, int32_t y) {
    const int32_t index = parameterAt(x, y);
    if (index < 0) return false;
    selected_ = index;
    startValue_ = source_->value(index);
    startY_ = y;
    dragging_ = true;
    return true;
}

void KnobPanel::drag(int32_t y, bool shift) {
    if (!dragging_ || selected_ >= source_->parameterCount()) return;
    // A change of Shift restarts the drag from the current value and height; otherwise the travel
    // so far would be rescaled and the value would jump.
    if (shift != fine_) {
        fine_ = shift;
        startValue_ = source_->value(selected_);
        startY_ = y;
    }
    const int32_t low = source_->minValue(selected_);
    const int32_t high = source_->maxValue(selected_);
    const float step = fine_ ? knob::FINE_STEP : knob::COARSE_STEP;
    // Upward travel raises the value, as y grows downwards. Over 0..127, 10 pixels up from 50 add
    // 10 * 127 * 0.015873 = 20.16, which ends as 70 after truncation.
    const float moved = float(startY_ - y) * float(int64_t(high) - low) * step;
    const double value = std::clamp(double(startValue_) + double(moved), double(low), double(high));
    edits_->set(*source_, selected_, static_cast<int64_t>(value));
}

std::string KnobPanel::newValueTitle(int32_t parameter) const {
    return formatMessage("Param:'%.2x:%s' (Range from %d to %d)", static_cast<unsigned>(parameter),
                         source_->name(parameter).c_str(), source_->minValue(parameter), source_->maxValue(parameter));
}

std::string KnobPanel::newValueText(int32_t parameter) const { return formatMessage("%d", source_->value(parameter)); }

void KnobPanel::enterNewValue(int32_t parameter, const std::optional<std::string>& typed) {
    if (parameter < 0 || parameter >= source_->parameterCount()) return;
    // A typed number goes on in 64 bits as it is; nothing here limits it to the parameter's range.
    const int64_t value = typed ? parseNewValue(*typed) : source_->value(parameter);
    edits_->set(*source_, parameter, value);
}

void KnobPanel::reset() {
    // Done before the canReset check, so a drag ends even when nothing is reset.
    dragging_ = false;
    if (!source_->canReset()) return;
    for (int32_t i = 0; i < source_->parameterCount(); ++i) edits_->set(*source_, i, source_->defaultValue(i));
}

void KnobPanel::randomize() {
    // One sequence for every parameter window, as the studio's random choices share one generator.
    static PseudoRandom windows;
    randomize(windows);
}

void KnobPanel::randomize(PseudoRandom& random) {
    // One draw per parameter in index order, so the same generator state hands out the same draws.
    for (int32_t i = 0; i < source_->parameterCount(); ++i) edits_->setRandom(*source_, i, random.next());
}

} // namespace vantor
