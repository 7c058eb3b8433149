/*
 * Builds one group with an edit line and a browse button for each directory in
 * DirectoryPage::ORDER and writes changes straight into the page model. Paths are held there as
 * bytes in the file system's encoding, so they pass through QFile's decodeName for display and
 * encodeName on the way back.
 */
#include "ui/settings/directory_dialog.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/settings/settings_pages.h"

namespace vantor {

CDirectoryDlg::CDirectoryDlg(DirectoryPage& page, const SettingsChoosers& choosers, QWidget* parent)
    : QWidget(parent), page_(&page), choosers_(&choosers) {
    auto* layout = new QVBoxLayout(this);
    for (Configuration::Directory d : DirectoryPage::ORDER) {
        auto* group = new QGroupBox(DirectoryPage::groupTitle(d), this);
        auto* row = new QHBoxLayout(group);
        auto* line = new QLineEdit(QFile::decodeName(page.text(d).c_str()), group);
        line->setObjectName(QString("directory%1").arg(d));
        line->setMinimumWidth(300);
        auto* button = new QPushButton("..", group);
        button->setObjectName(QString("browseDirectory%1").arg(d));
        button->setFixedWidth(32);
        row->addWidget(line, 1);
        row->addWidget(button);
        layout->addWidget(group);
        lines_[d] = line;
        browse_[d] = button;
        // textEdited reports typing only, not setText, so filling the line from code never writes
        // back to the page.
        connect(line, &QLineEdit::textEdited, this,
                [this, d](const QString& text) { page_->setText(d, QFile::encodeName(text).toStdString()); });
        connect(button, &QPushButton::clicked, this, [this, d] { browse(d); });
    }
    layout->addStretch(1);
}

// A missing chooser or a cancelled one changes nothing. The line's setText does not emit
// textEdited, so the page is set here as well.
void CDirectoryDlg::browse(Configuration::Directory d) {
    if (!choosers_->folder) return;
    const std::optional<std::string> chosen = choosers_->folder(this, page_->text(d));
    if (!chosen) return;
    page_->setText(d, *chosen);
    lines_[d]->setText(QFile::decodeName(chosen->c_str()));
}

} // namespace vantor
