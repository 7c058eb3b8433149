/*
 * Stacks three groups: one channel each for left and right, built by the same lambda from its own
 * control indices, and the output levels below. A channel is a grid of two sliders over a line of
 * buttons; column 4 of the grids, past those rowsOf fills, is used here for the unit.
 */
#include "ui/machine_dialogs/delay_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/machine_dialogs/delay_dialog.h"

namespace vantor {

CDelayDlg::CDelayDlg(std::unique_ptr<MachineDialog> model, QWidget* parent)
    : CBuiltinMachineDlg(std::move(model), parent) {
    using D = DelayDialog;
    // The unit after the milliseconds; the output rows keep its column too, so all sliders line up.
    const int unitWidth = fontMetrics().horizontalAdvance("ms");
    auto channel = [this](int group, int time, int feedback, int firstButton) {
        auto* lines = new QHBoxLayout;
        lines->addWidget(new QLabel(D::TICKS, this));
        // A channel's buttons must be consecutive in the model, since they are reached as
        // firstButton + n.
        for (int n = 0; n < D::LINE_BUTTONS; ++n) {
            QPushButton* b = button(firstButton + n);
            // Gives the buttons one fixed width whatever their labels: if "x6" measures 14, it is
            // 32.
            b->setFixedWidth(b->fontMetrics().horizontalAdvance("x6") + 18);
            lines->addWidget(b);
        }
        lines->addStretch(1);
        QGridLayout* rows = rowsOf({time, feedback});
        rows->addWidget(new QLabel("ms", this), 0, 4);
        auto* content = new QVBoxLayout;
        content->addLayout(rows);
        content->addLayout(lines);
        return groupBox(group, content);
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(channel(D::LEFT_GROUP, D::TIME_LEFT, D::FEEDBACK_LEFT, D::LEFT_LINES));
    layout->addWidget(channel(D::RIGHT_GROUP, D::TIME_RIGHT, D::FEEDBACK_RIGHT, D::RIGHT_LINES));
    QGridLayout* output = rowsOf({D::DRY, D::WET});
    output->addWidget(placeholder(unitWidth), 0, 4);
    layout->addWidget(groupBox(D::OUTPUT_GROUP, output));
    finishOpening();
}

} // namespace vantor
