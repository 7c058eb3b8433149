#pragma once
#include "ui/machine_dialogs/builtin_machine_dlg.h"

namespace vantor {

// The Gainer's dialog: the gain slider (top is loud), its percentage and "OK".
class CGainerDlg final : public CBuiltinMachineDlg {
    Q_OBJECT
public:
    CGainerDlg(std::unique_ptr<MachineDialog> model, QWidget* parent);
};

} // namespace vantor
