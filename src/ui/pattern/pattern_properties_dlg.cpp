/*
 * Fills three controls from a form and builds a new form from them on request. The form passed in
 * is never written to, and OK and Cancel only end the dialog with their result, so a caller reads
 * form() after acceptance.
 */
#include "ui/pattern/pattern_properties_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "engine/song/limits.h"

namespace vantor {

CPatternPropertiesDlg::CPatternPropertiesDlg(const PatternPropertiesForm& form, QWidget* parent)
    : QDialog(parent),
      name_(new QLineEdit(QString::fromLatin1(form.name.c_str()), this)),
      lines_(new QSpinBox(this)),
      adapt_(new QCheckBox("Adapt Content to new size", this)) {
    setWindowTitle("Pattern Properties");
    name_->setMaxLength(PatternPropertiesForm::NAME_LIMIT);
    // With the focus set at the end of the constructor, typing replaces the old name at once.
    name_->selectAll();
    // The spin control's range; the editor limits whatever the text says the same way.
    lines_->setRange(1, MAX_LINES);
    // Must follow setRange: a new spin box stops at 99 and would cut a longer pattern's count.
    lines_->setValue(patternLinesFromText(form.lines));
    adapt_->setChecked(form.adapt);

    auto* fields = new QFormLayout;
    fields->addRow("&Name", name_);
    fields->addRow("&Lines", lines_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("Cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(adapt_);
    layout->addWidget(buttons);
    setMinimumWidth(280);
    name_->setFocus();
}

PatternPropertiesForm CPatternPropertiesDlg::form() const {
    PatternPropertiesForm form;
    // The name travels as Latin-1 both ways; characters outside it do not survive.
    form.name = name_->text().toLatin1().toStdString();
    // Taken as text, the same form in which the constructor receives the count.
    form.lines = lines_->text().toStdString();
    form.adapt = adapt_->isChecked();
    return form;
}

} // namespace vantor
