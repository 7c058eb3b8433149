/*
 * Asks for one line of text in a modal dialog that opens with the current text selected, so typing
 * replaces it. The text is returned as typed, without checks; the caller interprets it.
 */
#include "ui/plugins/new_value_dialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

CNewValueDlg::CNewValueDlg(const std::string& title, const std::string& text, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(QString::fromStdString(text), this)) {
    setWindowTitle(QString::fromStdString(title));
    auto* buttons = new QDialogButtonBox(this);
    // Return in the edit line therefore accepts.
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    edit_->selectAll();
    setMinimumWidth(320);
}

std::optional<std::string> runNewValueDialog(QWidget* parent, const std::string& title, const std::string& text) {
    CNewValueDlg dialog(title, text, parent);
    // nullopt means cancelled, which differs from an empty string accepted with OK.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.edit().text().toStdString();
}

} // namespace vantor
