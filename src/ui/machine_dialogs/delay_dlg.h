#pragma once
#include "ui/machine_dialogs/builtin_machine_dlg.h"

namespace vantor {

// The Delay's dialog: each channel's time, feedback and line buttons, then the output levels.
class CDelayDlg final : public CBuiltinMachineDlg {
    Q_OBJECT
public:
    CDelayDlg(std::unique_ptr<MachineDialog> model, QWidget* parent);
};

} // namespace vantor
