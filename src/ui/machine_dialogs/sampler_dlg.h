#pragma once
#include "ui/machine_dialogs/builtin_machine_dlg.h"

namespace vantor {

// The Sampler's dialog: polyphony, interpolation method and "OK" under the machine's name.
class CSamplerDlg final : public CBuiltinMachineDlg {
    Q_OBJECT
public:
    CSamplerDlg(std::unique_ptr<MachineDialog> model, QWidget* parent);
};

} // namespace vantor
