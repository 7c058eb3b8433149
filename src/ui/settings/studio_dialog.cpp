/*
 * Builds one check box for each StudioPage option, in numeric order, and writes each toggle
 * straight back to the page.
 */
#include "ui/settings/studio_dialog.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace vantor {

CStudioDlg::CStudioDlg(StudioPage& page, QWidget* parent) : QWidget(parent), page_(&page) {
    auto* layout = new QVBoxLayout(this);
    for (int o = 0; o < StudioPage::OPTION_COUNT; ++o) {
        const auto option = static_cast<StudioPage::Option>(o);
        auto* box = new QCheckBox(StudioPage::optionText(option), this);
        box->setObjectName(QString("studioOption%1").arg(o));
        box->setChecked(page.ticked(option));
        // Connected after setChecked, so showing the page's state does not write it back.
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) { page_->setTicked(option, on); });
        layout->addWidget(box);
        boxes_[o] = box;
    }
    layout->addStretch(1);
}

} // namespace vantor
