/*
 * Turns a MachineDialog's lists of sliders, combos, buttons and captions into widgets with the
 * same indices, which tie each widget to its entry in the model. The constructor makes the
 * widgets, the layout helpers arrange them, and finishOpening fills them in and connects them, in
 * that order. After that a user's change goes to the model first, and the widgets are set again
 * from what the model holds.
 */
#include "ui/machine_dialogs/builtin_machine_dlg.h"

#include "editor/undo/undo_history.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace vantor {

CBuiltinMachineDlg::CBuiltinMachineDlg(std::unique_ptr<MachineDialog> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
    const MachineDialog& m = *model_;
    rows_.reserve(m.sliders().size());
    for (size_t i = 0; i < m.sliders().size(); ++i) {
        const SliderRow& row = rows_.emplace_back(m, static_cast<int>(i), this);
        // Vertical sliders stand in columns of their own and take no part in lining up the grids.
        if (m.sliders()[i].orientation != SliderOrientation::Horizontal) continue;
        labelWidth_ = std::max(labelWidth_, row.label()->sizeHint().width());
        // The minimum width is used because the text shown at the moment may be shorter than the
        // widest one.
        for (int k = 0; k < 2; ++k)
            if (row.text(k)) textWidths_[k] = std::max(textWidths_[k], row.text(k)->minimumWidth());
    }
    for (const ComboSpec& spec : m.combos()) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromStdString(spec.label));
        for (const std::string& item : spec.items) combo->addItem(QString::fromStdString(item));
        combos_.push_back(combo);
    }
    for (const ButtonSpec& spec : m.buttons()) {
        auto* button = new QPushButton(QString::fromStdString(spec.label), this);
        // Buttons in a QDialog are auto-default, so Enter would press whichever has the focus.
        // Turning that off leaves Enter to the closing button.
        button->setAutoDefault(false);
        if (spec.closes) button->setDefault(true);
        buttons_.push_back(button);
    }
    for (const std::string& text : m.captions()) captions_.push_back(new QLabel(QString::fromStdString(text), this));
}

CBuiltinMachineDlg::~CBuiltinMachineDlg() = default;

// Sets out the rows in the order given. The column widths come from all horizontal sliders of the
// dialog, not just these, so the constructor must have measured them first. An index out of range
// throws from at().
QGridLayout* CBuiltinMachineDlg::rowsOf(std::initializer_list<int> sliders) {
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, labelWidth_);
    grid->setColumnMinimumWidth(2, textWidths_[0]);
    grid->setColumnMinimumWidth(3, textWidths_[1]);
    int row = 0;
    for (int index : sliders) rows_.at(index).placeInGrid(*grid, row++);
    // A column that none of these rows fills still takes its width and its spacing, so that the
    // sliders of every group end at the same place.
    for (int k = 0; k < 2; ++k)
        if (textWidths_[k] > 0 && !grid->itemAtPosition(0, 2 + k))
            grid->addWidget(placeholder(textWidths_[k]), 0, 2 + k);
    return grid;
}

QWidget* CBuiltinMachineDlg::placeholder(int width) {
    auto* blank = new QWidget(this);  // a widget, not a spacer: grids give spacing only to non-empty columns
    // Zero height, so it adds nothing to the row it stands in.
    blank->setFixedSize(width, 0);
    return blank;
}

QHBoxLayout* CBuiltinMachineDlg::columnsOf(std::initializer_list<int> sliders) {
    auto* columns = new QHBoxLayout;
    for (int index : sliders) {
        auto* column = new QVBoxLayout;
        rows_.at(index).placeInColumn(*column);
        columns->addLayout(column);
    }
    return columns;
}

QHBoxLayout* CBuiltinMachineDlg::comboRow(int index) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QString::fromStdString(model_->combos().at(index).label), this);
    label->setBuddy(combos_.at(index));
    row->addWidget(label);
    row->addWidget(combos_.at(index), 1);
    return row;
}

QGroupBox* CBuiltinMachineDlg::groupBox(int group, QLayout* content) {
    auto* box = new QGroupBox(QString::fromStdString(model_->groups().at(group)), this);
    // Installing the layout also makes the box the parent of the widgets in it, which were created
    // as children of the dialog.
    box->setLayout(content);
    return box;
}

QHBoxLayout* CBuiltinMachineDlg::buttonRow(std::initializer_list<int> buttons, bool alignRight) {
    auto* row = new QHBoxLayout;
    if (alignRight) row->addStretch(1);
    for (int index : buttons) row->addWidget(buttons_.at(index));
    return row;
}

// To be called once, after the layout is in place: a second call would connect every control
// twice. The model is opened and shown before the connections are made, so the starting positions
// do not come back as user moves.
void CBuiltinMachineDlg::finishOpening() {
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
    model_->open();
    showControls();
    passUndoKeys();
    setWindowTitle(QString::fromStdString(model_->title()));
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(rows_[i].slider(), &QSlider::valueChanged, this, [this, index](int value) {
            // The model counts a vertical slider from its top: with a range of 0 to 100, a Qt
            // value of 30 is passed on as position 70.
            model_->moveSlider(index, rows_[index].positionOf(value));
            rows_[index].showTexts(*model_);
        });
    }
    for (size_t c = 0; c < combos_.size(); ++c) {
        const int index = static_cast<int>(c);
        // activated comes only from the user's choice, not from setCurrentIndex, so showControls
        // cannot set it off.
        connect(combos_[c], &QComboBox::activated, this, [this, index](int item) {
            model_->chooseComboItem(index, item);
            // Everything is shown again, because a choice may change more in the model than its
            // own combo.
            showControls();
        });
    }
    for (size_t b = 0; b < buttons_.size(); ++b) {
        const int index = static_cast<int>(b);
        const bool closes = model_->buttons()[b].closes;
        connect(buttons_[b], &QPushButton::clicked, this, [this, index, closes] {
            model_->pressButton(index);
            showControls();
            // Last, so the model has handled the press before the dialog closes.
            if (closes) accept();
        });
    }
}

void CBuiltinMachineDlg::passUndoKeys() {
    // Modal: the main window's Undo and Redo cannot be reached while it is open.
    const auto step = [this](const QList<QKeySequence>& keys, bool undo) {
        auto* a = new QAction(this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, undo] {
            UndoHistory* history = model_->history();
            // Without a history the keys are still taken, but do nothing.
            if (!history) return;
            if (undo) history->undo();
            else history->redo();
            model_->open();  // the controls follow what the step wrote back
            showControls();
        });
        addAction(a);
    };
    step({QKeySequence(Qt::CTRL | Qt::Key_Z)}, true);
    step({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, false);
}

// Sets every slider row and combo from the model. It runs after each choice, press and undo step,
// so it must not trigger change handlers itself.
void CBuiltinMachineDlg::showControls() {
    for (SliderRow& row : rows_) row.show(*model_);
    for (size_t c = 0; c < combos_.size(); ++c) {
        // Holds back the combo's signals for this one pass of the loop.
        const QSignalBlocker quiet(combos_[c]);
        combos_[c]->setCurrentIndex(model_->comboIndex(static_cast<int>(c)));
    }
}

} // namespace vantor
