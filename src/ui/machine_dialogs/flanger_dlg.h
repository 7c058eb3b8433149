#pragma once
#include "ui/machine_dialogs/builtin_machine_dlg.h"

namespace vantor {

// The Flanger's dialog: the left and right channels, the output levels, the presets and "OK".
class CFlangerDlg final : public CBuiltinMachineDlg {
    Q_OBJECT
public:
    CFlangerDlg(std::unique_ptr<MachineDialog> model, QWidget* parent);
};

} // namespace vantor
