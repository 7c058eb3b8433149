/*
 * Puts one slider column over a single button and opens the model.
 */
#include "ui/machine_dialogs/gainer_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/machine_dialogs/gainer_dialog.h"

namespace vantor {

CGainerDlg::CGainerDlg(std::unique_ptr<MachineDialog> model, QWidget* parent)
    : CBuiltinMachineDlg(std::move(model), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columnsOf({GainerDialog::GAIN}));
    layout->addSpacing(6);
    layout->addLayout(buttonRow({0}, false));
    // A lower bound alone: a longer label or larger font can still widen the button.
    button(0)->setMinimumWidth(110);
    finishOpening();
}

} // namespace vantor
