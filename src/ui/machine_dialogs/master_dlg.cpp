/*
 * Lays out a single slider row; finishOpening then brings in the machine's value, the text and the
 * title.
 */
#include "ui/machine_dialogs/master_dlg.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "editor/machine_dialogs/master_dialog.h"

namespace vantor {

CMasterDlg::CMasterDlg(std::unique_ptr<MachineDialog> model, QWidget* parent)
    : CBuiltinMachineDlg(std::move(model), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rowsOf({MasterDialog::VOLUME}));
    finishOpening();
}

} // namespace vantor
