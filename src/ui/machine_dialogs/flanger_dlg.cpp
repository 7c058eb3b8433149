/*
 * Stacks three groups of sliders over a line with the preset combo and the button; the grids line
 * up by the widths the base class measured.
 */
#include "ui/machine_dialogs/flanger_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/machine_dialogs/flanger_dialog.h"

namespace vantor {

CFlangerDlg::CFlangerDlg(std::unique_ptr<MachineDialog> model, QWidget* parent)
    : CBuiltinMachineDlg(std::move(model), parent) {
    using F = FlangerDialog;
    // The button joins the combo's own row; the combo has the stretch there and takes the spare
    // width.
    auto* bottom = comboRow(F::PRESET);
    bottom->addSpacing(12);
    bottom->addLayout(buttonRow({F::OK}, false));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupBox(F::LEFT_GROUP, rowsOf({F::DELAY, F::AMPLITUDE, F::SPEED, F::FEEDBACK_LEFT})));
    layout->addWidget(groupBox(F::RIGHT_GROUP, rowsOf({F::PHASE, F::FEEDBACK_RIGHT})));
    layout->addWidget(groupBox(F::OUTPUT_GROUP, rowsOf({F::DRY, F::WET})));
    layout->addLayout(bottom);
    finishOpening();
}

} // namespace vantor
