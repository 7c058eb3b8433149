#pragma once
#include <QDialog>

#include "editor/settings/settings_sheet.h"
#include "ui/settings/settings_choosers.h"

class QTabWidget;

namespace vantor {

class CDirectoryDlg;
class COutputDlg;
class CSkinDlg;
class CStudioDlg;
class MessageSink;

// The settings sheet "Vantor configuration": "Directories", "Skin", "Input/Output" and "Studio" over the
// sheet's model. A page whose value is out of range cannot be left; OK writes every page back.
class CConfigDlg final : public QDialog {
    Q_OBJECT
public:
    CConfigDlg(SettingsSheet& sheet, Configuration& configuration, MessageSink& messages,
               SettingsChoosers choosers = SettingsChoosers::system(), QWidget* parent = nullptr);

    QTabWidget* pages() const { return tabs_; }
    CDirectoryDlg& directoryPage() const { return *directories_; }
    CSkinDlg& skinPage() const { return *skin_; }
    COutputDlg& outputPage() const { return *output_; }
    CStudioDlg& studioPage() const { return *studio_; }

    // OK: refused with the range message (and the page shown) while a page refuses.
    void accept() override;

private:
    void pageChanged(int index);
    bool refused(SettingsSheet::Page page, const std::string& problem);

    SettingsSheet* sheet_;
    MessageSink* messages_;
    SettingsChoosers choosers_;
    QTabWidget* tabs_;
    CDirectoryDlg* directories_;
    CSkinDlg* skin_;
    COutputDlg* output_;
    CStudioDlg* studio_;
    int shownPage_ = 0;
};

// Runs the sheet modal over `parent`; true on OK, with the configuration changed. A first run
// proposes the first-run driver.
bool runSettingsSheet(Configuration& configuration, MessageSink& messages, QWidget* parent, bool firstRun = false,
                      SettingsSheet::Page page = SettingsSheet::DIRECTORIES);

} // namespace vantor
