/*
 * Makes and places the widgets of one slider and copies the model's position and texts into them
 * at each refresh. The row keeps an index, the orientation and plain pointers; the widgets belong
 * to their Qt parent, so moving or destroying a row leaves them in place.
 */
#include "ui/machine_dialogs/slider_row.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSignalBlocker>
#include <algorithm>

namespace vantor {

namespace {
constexpr int HORIZONTAL_LENGTH = 220;
constexpr int VERTICAL_LENGTH = 150;

// Every 64th position and both ends: enough to find the widest text of a range.
int widestText(const MachineDialog& model, int index, int k, const QFontMetrics& metrics) {
    const SliderSpec& spec = model.sliders()[index];
    // 64-bit arithmetic keeps the difference and the last step from overflowing. A range of 0 to
    // 1000 gives a step of 15; one of 0 to 40 would give 0, with which the loop would not end, and
    // is raised to 1.
    const int64_t step = std::max<int64_t>(1, (int64_t{spec.maximum} - spec.minimum) / 64);
    int widest = 0;
    for (int64_t p = spec.minimum;; p += step) {
        // The last step is cut to the maximum, so that end is measured too: 990, then 1000 in
        // place of 1005.
        const auto position = static_cast<int32_t>(std::min<int64_t>(p, spec.maximum));
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(model.textAt(index, k, position))));
        if (position == spec.maximum) break;
    }
    return widest;
}
} // namespace

SliderRow::SliderRow(const MachineDialog& model, int index, QWidget* parent)
    : index_(index), vertical_(model.sliders()[index].orientation == SliderOrientation::Vertical),
      label_(new QLabel(parent)), slider_(new QSlider(parent)) {
    const SliderSpec& spec = model.sliders()[index];
    const bool vertical = vertical_;
    label_->setText(QString::fromStdString(spec.label));
    label_->setBuddy(slider_);
    if (spec.label.empty()) label_->hide();
    slider_->setObjectName(QString::fromStdString(spec.label));
    slider_->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    slider_->setRange(spec.minimum, spec.maximum);
    const int range = spec.maximum - spec.minimum;
    // Without ticks a page is a sixteenth of the range: 6 for 0 to 100, and 1 for ranges under 16,
    // where the division gives 0.
    slider_->setPageStep(spec.tickInterval > 0 ? spec.tickInterval : std::max(1, range / 16));
    if (spec.tickInterval > 0) {
        slider_->setTickInterval(spec.tickInterval);
        slider_->setTickPosition(vertical ? QSlider::TicksRight : QSlider::TicksBelow);
    }
    if (vertical) {
        slider_->setMinimumHeight(VERTICAL_LENGTH);
        label_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    } else {
        slider_->setMinimumWidth(HORIZONTAL_LENGTH);
    }
    // texts_ has room for two; entries not made stay null, which the later loops test.
    for (int k = 0; k < spec.textCount && k < 2; ++k) {
        texts_[k] = new QLabel(parent);
        texts_[k]->setObjectName(slider_->objectName() + (k == 0 ? " text" : " second text"));
        texts_[k]->setAlignment(vertical ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter);
        texts_[k]->setMinimumWidth(widestText(model, index, k, texts_[k]->fontMetrics()) + 4);
    }
}

void SliderRow::show(const MachineDialog& model) {
    {
        // Without the block, setValue would emit valueChanged and hand the model its own position
        // back as a move. A vertical slider from 0 to 100 shows position 30 as value 70.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(valueOf(model.position(index_)));
    }
    showTexts(model);
}

void SliderRow::showTexts(const MachineDialog& model) {
    for (int k = 0; k < 2; ++k)
        if (texts_[k]) texts_[k]->setText(QString::fromStdString(model.valueText(index_, k)));
}

void SliderRow::placeInGrid(QGridLayout& grid, int row) const {
    grid.addWidget(label_, row, 0);
    grid.addWidget(slider_, row, 1);
    for (int k = 0; k < 2; ++k)
        if (texts_[k]) grid.addWidget(texts_[k], row, 2 + k);
}

void SliderRow::placeInColumn(QBoxLayout& column) const {
    column.addWidget(label_);
    // The stretch gives spare height to the slider, not to the label or texts.
    column.addWidget(slider_, 1, Qt::AlignHCenter);
    for (int k = 0; k < 2; ++k)
        if (texts_[k]) column.addWidget(texts_[k]);
}

} // namespace vantor
