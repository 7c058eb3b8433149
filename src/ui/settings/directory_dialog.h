/*
 * A settings page that edits directories held by a DirectoryPage, with one edit line and one
 * browse button for each.
 */
#pragma once
#include <QWidget>
#include <array>

#include "config/configuration.h"
#include "ui/settings/settings_choosers.h"

class QLineEdit;
class QPushButton;

namespace vantor {

class DirectoryPage;

// The "Directories" page: each directory's group with its edit line and "..".
class CDirectoryDlg final : public QWidget {
    Q_OBJECT
public:
    CDirectoryDlg(DirectoryPage& page, const SettingsChoosers& choosers, QWidget* parent = nullptr);
    QLineEdit* line(Configuration::Directory d) const { return lines_[d]; }
    QPushButton* browseButton(Configuration::Directory d) const { return browse_[d]; }

private:
    void browse(Configuration::Directory d);

    DirectoryPage* page_;
    // Not owned: the choosers must outlive this page, as browse calls them on each click.
    const SettingsChoosers* choosers_;
    // Indexed by Directory value, not by display order; a directory absent from
    // DirectoryPage::ORDER keeps a null entry.
    std::array<QLineEdit*, Configuration::DIRECTORY_COUNT> lines_{};
    std::array<QPushButton*, Configuration::DIRECTORY_COUNT> browse_{};
};

} // namespace vantor
