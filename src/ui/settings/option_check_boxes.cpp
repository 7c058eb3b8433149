/*
 * Adds a check box for each option shown and writes every toggle straight into `options`, which is
 * captured by reference and so must outlive the boxes.
 */
#include "ui/settings/option_check_boxes.h"

#include <QCheckBox>
#include <QLayout>

#include "editor/settings/settings_pages.h"

namespace vantor {

void addOptionCheckBoxes(QLayout& layout, OptionChecks& options, QWidget* parent) {
    for (StudioOption o : options.shown()) {
        auto* box = new QCheckBox(OptionChecks::label(o), parent);
        box->setObjectName(QString("option") + studioOptionValueName(o));
        // Set before connecting, so the initial state is not written back.
        box->setChecked(options.value(o));
        QObject::connect(box, &QCheckBox::toggled, parent, [&options, o](bool on) { options.set(o, on); });
        layout.addWidget(box);
    }
}

} // namespace vantor
