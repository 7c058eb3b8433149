#pragma once
#include "ui/machine_dialogs/builtin_machine_dlg.h"

namespace vantor {

// The Master volume dialog ("Master"): its one slider and the level in decibels.
class CMasterDlg final : public CBuiltinMachineDlg {
    Q_OBJECT
public:
    CMasterDlg(std::unique_ptr<MachineDialog> model, QWidget* parent);
};

} // namespace vantor
