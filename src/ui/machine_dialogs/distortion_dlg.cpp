/*
 * Places two fields side by side, each a pair of sliders over its own button, and a bottom line
 * with the caption and two more buttons. One lambda builds both fields, so they differ only in the
 * indices passed in.
 */
#include "ui/machine_dialogs/distortion_dlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "editor/machine_dialogs/distortion_dialog.h"

namespace vantor {

CDistortionDlg::CDistortionDlg(std::unique_ptr<MachineDialog> model, QWidget* parent)
    : CBuiltinMachineDlg(std::move(model), parent) {
    using D = DistortionDialog;
    auto field = [this](int group, int threshold, int clamp, int flat) {
        auto* content = new QVBoxLayout;
        content->addLayout(columnsOf({threshold, clamp}));
        content->addLayout(buttonRow({flat}, false));
        return groupBox(group, content);
    };
    auto* fields = new QHBoxLayout;
    fields->addWidget(field(D::POSITIVE_GROUP, D::POS_THRESHOLD, D::POS_CLAMP, D::FLAT_POSITIVE));
    fields->addWidget(field(D::NEGATIVE_GROUP, D::NEG_THRESHOLD, D::NEG_CLAMP, D::FLAT_NEGATIVE));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(caption(0));
    // This stretch takes the spare width and pushes the buttons to the right edge, so buttonRow is
    // not asked for its own.
    bottom->addStretch(1);
    bottom->addLayout(buttonRow({D::DO_SYMMETRIC, D::RANDOMIZE}, false));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(bottom);
    finishOpening();
}

} // namespace vantor
