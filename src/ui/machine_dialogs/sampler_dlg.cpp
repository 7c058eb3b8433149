/*
 * Stacks two centred captions, a slider row, a labelled combo and a right-aligned button. The
 * captions' fonts are derived from the ones they already have, with just size, weight or slant
 * changed.
 */
#include "ui/machine_dialogs/sampler_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/machine_dialogs/sampler_dialog.h"

namespace vantor {

CSamplerDlg::CSamplerDlg(std::unique_ptr<MachineDialog> model, QWidget* parent)
    : CBuiltinMachineDlg(std::move(model), parent) {
    QLabel* name = caption(0);
    QFont large = name->font();
    // A 10 point font becomes 16 points.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    name->setFont(large);
    QLabel* edition = caption(1);
    QFont italic = edition->font();
    italic.setItalic(true);
    edition->setFont(italic);
    name->setAlignment(Qt::AlignHCenter);
    edition->setAlignment(Qt::AlignHCenter);

    auto* method = new QVBoxLayout;
    // Has to be this->model(): the parameter of the same name hides the method and was emptied by
    // the move into the base class. comboRow is not used, as it would put the label beside the
    // combo, not above it.
    auto* methodLabel = new QLabel(QString::fromStdString(this->model().combos()[SamplerDialog::INTERPOLATION].label), this);
    methodLabel->setBuddy(combo(SamplerDialog::INTERPOLATION));
    method->addWidget(methodLabel);
    method->addWidget(combo(SamplerDialog::INTERPOLATION));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(edition);
    layout->addSpacing(10);
    layout->addLayout(rowsOf({SamplerDialog::POLYPHONY}));
    layout->addLayout(method);
    layout->addSpacing(6);
    layout->addLayout(buttonRow({0}, true));
    finishOpening();
}

} // namespace vantor
