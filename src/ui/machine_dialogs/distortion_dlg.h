#pragma once
#include "ui/machine_dialogs/builtin_machine_dlg.h"

namespace vantor {

// The Distortion's dialog: the positive and negative fields side by side, each with its "Flat".
class CDistortionDlg final : public CBuiltinMachineDlg {
    Q_OBJECT
public:
    CDistortionDlg(std::unique_ptr<MachineDialog> model, QWidget* parent);
};

} // namespace vantor
