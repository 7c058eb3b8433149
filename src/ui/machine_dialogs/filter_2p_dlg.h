#pragma once
#include "ui/machine_dialogs/builtin_machine_dlg.h"

namespace vantor {

// The 2p Filter's dialog: the response, then the cutoff, resonance and LFO sliders.
class CFilter2pDlg final : public CBuiltinMachineDlg {
    Q_OBJECT
public:
    CFilter2pDlg(std::unique_ptr<MachineDialog> model, QWidget* parent);
};

} // namespace vantor
