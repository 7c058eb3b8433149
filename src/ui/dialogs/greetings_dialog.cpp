/*
 * Fills a simple box once, from the heading and the names of the about text, and closes it with
 * Ok.
 */
#include "ui/dialogs/greetings_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "editor/song/about_text.h"

namespace vantor {

CGreetingsDlg::CGreetingsDlg(QWidget* parent) : QDialog(parent), list_(new QListWidget(this)) {
    setWindowTitle("Greetings and info");
    auto* heading = new QLabel(greetingsHeading(), this);
    heading->setWordWrap(true);
    auto* thanks = new QLabel("Thanks!", this);
    // The names keep the order in which they are supplied; the list does not sort them.
    for (const std::string& name : greetedNames()) list_->addItem(QString::fromStdString(name));
    list_->setMinimumSize(360, 200);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addSpacing(6);
    layout->addWidget(thanks);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // Ok is the only button, so rejected is not connected; Escape still closes the box through
    // QDialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

} // namespace vantor
