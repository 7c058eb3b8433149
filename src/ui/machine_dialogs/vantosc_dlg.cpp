/*
 * Lays out the VantOsc dialog: two group boxes side by side, each with two slider columns, and the
 * caption centred below them.
 */
#include "ui/machine_dialogs/vantosc_dlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/machine_dialogs/vantosc_dialog.h"

namespace vantor {

CVantOscDlg::CVantOscDlg(std::unique_ptr<MachineDialog> model, QWidget* parent)
    : CBuiltinMachineDlg(std::move(model), parent) {
    using V = VantOscDialog;
    auto* groups = new QHBoxLayout;
    groups->addWidget(groupBox(V::OSC_GROUP, columnsOf({V::OSC_FREQUENCY, V::GLIDE_SPEED})));
    groups->addWidget(groupBox(V::LFO_GROUP, columnsOf({V::LFO_FREQUENCY, V::LFO_AMPLITUDE})));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    caption(0)->setAlignment(Qt::AlignHCenter);
    layout->addWidget(caption(0));
    // Comes last, when the groups and the caption are already in the layout.
    finishOpening();
}

} // namespace vantor
