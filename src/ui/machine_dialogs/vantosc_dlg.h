#pragma once
#include "ui/machine_dialogs/builtin_machine_dlg.h"

namespace vantor {

// The VantOsc AM's dialog: the oscillator's and the LFO's sliders side by side.
class CVantOscDlg final : public CBuiltinMachineDlg {
    Q_OBJECT
public:
    CVantOscDlg(std::unique_ptr<MachineDialog> model, QWidget* parent);
};

} // namespace vantor
