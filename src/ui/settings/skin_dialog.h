#pragma once
#include <QWidget>
#include <array>

#include "editor/settings/settings_pages.h"
#include "ui/settings/settings_choosers.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vantor {

// The "Skin" page: the two background rows ("..", "Active", "BgColour...") and the machine and
// level-meter colours, each button opening the colour chooser.
class CSkinDlg final : public QWidget {
    Q_OBJECT
public:
    CSkinDlg(SkinPage& page, const SettingsChoosers& choosers, QWidget* parent = nullptr);
    QLineEdit* pathLine(SkinPage::Row r) const { return paths_[r]; }
    QCheckBox* activeBox(SkinPage::Row r) const { return active_[r]; }
    QPushButton* browseButton(SkinPage::Row r) const { return browse_[r]; }
    QPushButton* colourButton(SkinPage::Colour c) const { return colours_[c]; }

private:
    QWidget* backgroundGroup();
    QWidget* playingLineGroup();
    QWidget* colourGroup(const char* title, std::initializer_list<SkinPage::Colour> colours);
    QPushButton* makeColourButton(SkinPage::Colour c, const char* text, QWidget* parent);
    void browse(SkinPage::Row r);
    void chooseColour(SkinPage::Colour c);
    void showColour(SkinPage::Colour c);
    // Both boxes are read again and the edit lines follow them.
    void readActiveBoxes();

    SkinPage* page_;
    const SettingsChoosers* choosers_;
    std::array<QLineEdit*, SkinPage::ROW_COUNT> paths_{};
    std::array<QCheckBox*, SkinPage::ROW_COUNT> active_{};
    std::array<QPushButton*, SkinPage::ROW_COUNT> browse_{};
    std::array<QPushButton*, SkinPage::COLOUR_COUNT> colours_{};
};

} // namespace vantor
