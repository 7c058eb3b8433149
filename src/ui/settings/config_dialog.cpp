/*
 * Holds the four settings pages in tabs and lets the sheet's model decide whether a page may be
 * left. Changing tabs and pressing OK both ask leavePage() and hand its answer to refused(), where
 * an empty text means no objection. On an objection the page in question is shown again with the
 * message. shownPage_ remembers the last page that was accepted as shown, because the tab widget
 * reports a change after it has happened.
 */
#include "ui/settings/config_dialog.h"

#include <QDialogButtonBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/system/messages.h"
#include "ui/settings/directory_dialog.h"
#include "ui/settings/output_dialog.h"
#include "ui/settings/skin_dialog.h"
#include "ui/settings/studio_dialog.h"

namespace vantor {

CConfigDlg::CConfigDlg(SettingsSheet& sheet, Configuration& configuration, MessageSink& messages,
                       SettingsChoosers choosers, QWidget* parent)
    : QDialog(parent), sheet_(&sheet), messages_(&messages), choosers_(std::move(choosers)) {
    setWindowTitle(SettingsSheet::CAPTION);
    tabs_ = new QTabWidget(this);
    directories_ = new CDirectoryDlg(sheet.directories(), choosers_, tabs_);
    skin_ = new CSkinDlg(sheet.skin(), choosers_, tabs_);
    output_ = new COutputDlg(sheet.output(), configuration, tabs_);
    tabs_->addTab(directories_, SettingsSheet::pageTitle(SettingsSheet::DIRECTORIES));
    tabs_->addTab(skin_, SettingsSheet::pageTitle(SettingsSheet::SKIN));
    studio_ = new CStudioDlg(sheet.studio(), tabs_);
    tabs_->addTab(output_, SettingsSheet::pageTitle(SettingsSheet::INPUT_OUTPUT));
    tabs_->addTab(studio_, SettingsSheet::pageTitle(SettingsSheet::STUDIO));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    // Connected after the tabs are added, since adding the first one already emits currentChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &CConfigDlg::pageChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &CConfigDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CConfigDlg::refused(SettingsSheet::Page page, const std::string& problem) {
    if (problem.empty()) return false;
    {
        // Without the blocker, going back to the page would run pageChanged() and check it a
        // second time.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(page);
    }
    shownPage_ = page;
    messages_->show(problem, "Vantor", MessageStyle::Ok, MessageIcon::Warning);
    return true;
}

// Going from page 0 to page 2, `left` is 0: if it refuses, the tabs return to 0, otherwise
// shownPage_ becomes 2.
void CConfigDlg::pageChanged(int index) {
    const auto left = static_cast<SettingsSheet::Page>(shownPage_);
    if (refused(left, sheet_->leavePage(left))) return;
    shownPage_ = index;
}

void CConfigDlg::accept() {
    // Checks the pages in index order and stops at the first refusal, so sheet_->accept() is not
    // reached until none objects.
    for (int p = 0; p < SettingsSheet::PAGE_COUNT; ++p) {
        const auto page = static_cast<SettingsSheet::Page>(p);
        if (refused(page, sheet_->leavePage(page))) return;
    }
    sheet_->accept();
    QDialog::accept();
}

bool runSettingsSheet(Configuration& configuration, MessageSink& messages, QWidget* parent, bool firstRun,
                      SettingsSheet::Page page) {
    SettingsSheet sheet(configuration);
    if (firstRun) sheet.proposeFirstRun();
    CConfigDlg dialog(sheet, configuration, messages, SettingsChoosers::system(), parent);
    // The signal is already connected, so starting on a page other than the first runs the leave
    // check for page 0.
    dialog.pages()->setCurrentIndex(page);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vantor
