#pragma once
#include <QLabel>
#include <QSlider>

#include "editor/machine_dialogs/machine_dialog.h"

class QBoxLayout;
class QGridLayout;

namespace vantor {

// One slider of a machine dialog with its label and value texts, set to the slider's range and tick
// marks. The dialogs count a vertical slider's positions from its top; the Qt slider counts from the
// bottom (so that it fills from the bottom up to the handle), and the row turns one into the other.
// The value texts keep the width of the widest text the range can show, so the dialog does not jump
// while the slider moves.
class SliderRow {
public:
    SliderRow(const MachineDialog& model, int index, QWidget* parent);

    QSlider* slider() const { return slider_; }
    QLabel* label() const { return label_; }
    QLabel* text(int k) const { return k >= 0 && k < 2 ? texts_[k] : nullptr; }

    // The dialog's position for a value of the Qt slider, and back.
    int32_t positionOf(int value) const { return vertical_ ? slider_->minimum() + slider_->maximum() - value : value; }
    int valueOf(int32_t position) const { return positionOf(position); }

    // Shows the model's position and texts without the slider reporting a move.
    void show(const MachineDialog& model);
    void showTexts(const MachineDialog& model);

    // A horizontal row: label | slider | texts, in `row` of a grid.
    void placeInGrid(QGridLayout& grid, int row) const;
    // A vertical column: label above the slider, texts below it.
    void placeInColumn(QBoxLayout& column) const;

private:
    int index_;
    bool vertical_;
    QLabel* label_;
    QSlider* slider_;
    QLabel* texts_[2] = {};
};

} // namespace vantor
