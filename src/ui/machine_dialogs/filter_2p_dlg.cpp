/*
 * Puts the response combo above five sliders that share one grid, then opens the model.
 */
#include "ui/machine_dialogs/filter_2p_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/machine_dialogs/filter_2p_dialog.h"

namespace vantor {

CFilter2pDlg::CFilter2pDlg(std::unique_ptr<MachineDialog> model, QWidget* parent)
    : CBuiltinMachineDlg(std::move(model), parent) {
    using F = Filter2pDialog;
    // Given `this`, the layout is installed on the dialog, where finishOpening looks for it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comboRow(F::RESPONSE));
    layout->addSpacing(6);
    layout->addLayout(rowsOf({F::CUTOFF, F::RESONANCE, F::LFO_SPEED, F::LFO_AMPLITUDE, F::LFO_PHASE}));
    finishOpening();
}

} // namespace vantor
