/*
 * Shows a MachineProperties model and passes edits back to it. The check boxes and the name field
 * report each change as it is made, so the model already holds the edited name when OK closes the
 * dialog. The dialog keeps only a reference, so the model must outlive it.
 */
#include "ui/machines/machine_properties_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/machines/machine_properties.h"

namespace vantor {

CMachinePropertiesDlg::CMachinePropertiesDlg(MachineProperties& properties, QWidget* parent)
    : QDialog(parent), properties_(properties) {
    setObjectName("CMachinePropertiesDlg");
    setWindowTitle(QString::fromStdString(properties.caption()));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(QString::fromStdString(properties.name()), this);
    name_->setObjectName("name");
    name_->setMaxLength(static_cast<int>(MachineProperties::NAME_CHARS));
    // Room for sixteen of the letter W, a wide one, in the field's own font.
    name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(QString(16, 'W')));
    form->addRow("Name", name_);
    layout->addLayout(form);
    if (const std::string missing = properties.missingPlugin(); !missing.empty()) {
        auto* note = new QLabel(QString::fromStdString(missing), this);
        note->setObjectName("missingPlugin");
        layout->addWidget(note);
    }

    auto* flags = new QHBoxLayout;
    // Makes one check box in its starting state. The handlers are connected further down, so
    // setting that state reaches no one.
    auto box = [&](const char* text, bool checked) {
        auto* b = new QCheckBox(text, this);
        b->setChecked(checked);
        flags->addWidget(b);
        return b;
    };
    mute_ = box("Mute", properties.mute());
    bypass_ = box("Bypass", properties.bypass());
    solo_ = box("Solo", properties.solo());
    // Both boxes are always created and only hidden where they do not apply, so the pointers stay
    // valid for the accessors and handlers.
    bypass_->setVisible(properties.showsBypass());
    solo_->setVisible(properties.showsSolo());
    flags->addStretch();
    layout->addLayout(flags);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    auto* remove = new QPushButton("Delete Machine", this);
    auto* cancel = new QPushButton("Cancel", this);
    for (QPushButton* b : {ok, remove, cancel}) buttons->addWidget(b);
    layout->addLayout(buttons);

    // clicked reports the user's clicks only; a box set by code does not write back to the model.
    connect(mute_, &QCheckBox::clicked, this, [this](bool on) { properties_.setMute(on); });
    connect(bypass_, &QCheckBox::clicked, this, [this](bool on) { properties_.setBypass(on); });
    connect(solo_, &QCheckBox::clicked, this, [this](bool on) {
        properties_.setSolo(on);
        // Solo can change the mute state in the model, so the Mute box is read back from there.
        mute_->setChecked(properties_.mute());
    });
    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& text) { properties_.setEditedName(text.toStdString()); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, [this] {
        // Closes with the same result as Cancel, so the result code does not tell a deletion from
        // a cancel; the model has to. When the question is declined the dialog stays open.
        if (properties_.confirmDelete()) reject();
    });
}

} // namespace vantor
