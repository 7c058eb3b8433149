/*
 * Lays out the skin settings and writes each edit straight into the SkinPage. The group builders
 * run from the constructor and record their widgets in arrays indexed by row or colour, which the
 * later handlers use to find the control to update. Bitmaps and colours come from the supplied
 * choosers, and what is then shown is read back from the page. The page and the choosers are held
 * by pointer and must outlive the widget.
 */
#include "ui/settings/skin_dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/level_meter_widget.h"
#include "ui/settings/option_check_boxes.h"

namespace vantor {

namespace {
// Indexed by background row, so it needs an entry for each row, in the order of SkinPage::Row.
constexpr SkinPage::Colour BACKGROUNDS[] = {SkinPage::MACHINE_BACKGROUND, SkinPage::PATTERN_BACKGROUND};
}

CSkinDlg::CSkinDlg(SkinPage& page, const SettingsChoosers& choosers, QWidget* parent)
    : QWidget(parent), page_(&page), choosers_(&choosers) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(backgroundGroup());
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colourGroup("Machine Colors", {SkinPage::SAMPLER, SkinPage::EFFECTS, SkinPage::MASTER,
                                                        SkinPage::PLUGIN_FX}));
    colourRow->addWidget(colourGroup("VU Colors", {SkinPage::VU_BAR, SkinPage::VU_BACKGROUND, SkinPage::VU_CLIP}));
    layout->addLayout(colourRow);
    layout->addWidget(playingLineGroup());
    layout->addStretch(1);
    // Sets the first enabled state of the path lines. It must follow backgroundGroup, which fills
    // the arrays it reads.
    readActiveBoxes();
}

QWidget* CSkinDlg::backgroundGroup() {
    auto* group = new QGroupBox("Background Skin", this);
    auto* grid = new QGridLayout(group);
    for (int r = 0; r < SkinPage::ROW_COUNT; ++r) {
        const auto row = static_cast<SkinPage::Row>(r);
        auto* path = new QLineEdit(QFile::decodeName(page_->path(row).c_str()), group);
        path->setObjectName(QString("skinPath%1").arg(r));
        path->setMaxLength(static_cast<int>(SkinPage::PAGE_PATH_LENGTH));
        path->setMinimumWidth(220);
        // Shows the start of a long path instead of its end.
        path->setCursorPosition(0);
        auto* browse = new QPushButton("..", group);
        browse->setObjectName(QString("browseSkin%1").arg(r));
        browse->setFixedWidth(32);
        auto* active = new QCheckBox("Active", group);
        active->setObjectName(QString("skinActive%1").arg(r));
        active->setChecked(page_->active(row));
        grid->addWidget(new QLabel(SkinPage::rowTitle(row), group), r, 0);
        grid->addWidget(path, r, 1);
        grid->addWidget(browse, r, 2);
        grid->addWidget(active, r, 3);
        grid->addWidget(makeColourButton(BACKGROUNDS[r], SkinPage::colourTitle(BACKGROUNDS[r]), group), r, 4);
        paths_[row] = path;
        active_[row] = active;
        browse_[row] = browse;
        // textEdited reports typing only, so the setText call in browse does not write the path to
        // the page a second time.
        connect(path, &QLineEdit::textEdited, this,
                [this, row](const QString& text) { page_->setPath(row, QFile::encodeName(text).toStdString()); });
        connect(browse, &QPushButton::clicked, this, [this, row] { this->browse(row); });
        // Connected after setChecked on purpose: readActiveBoxes visits every row, and while the
        // first row is being built the pointers of the later rows are still null.
        connect(active, &QCheckBox::toggled, this, [this] { readActiveBoxes(); });
    }
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* CSkinDlg::playingLineGroup() {
    auto* group = new QGroupBox("Pattern View", this);
    auto* row = new QHBoxLayout(group);
    addOptionCheckBoxes(*row, page_->options(), group);
    row->addStretch(1);
    row->addWidget(new QLabel(SkinPage::colourTitle(SkinPage::PLAYING_LINE), group));
    row->addWidget(makeColourButton(SkinPage::PLAYING_LINE, "..", group));
    return group;
}

// Each colour takes one grid line, in the order given. The buttons are also entered in colours_,
// so a colour should appear in one group only, or the later button replaces the earlier one there.
QWidget* CSkinDlg::colourGroup(const char* title, std::initializer_list<SkinPage::Colour> colours) {
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (SkinPage::Colour c : colours) {
        grid->addWidget(new QLabel(SkinPage::colourTitle(c), group), row, 0);
        grid->addWidget(makeColourButton(c, "..", group), row, 1);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    return group;
}

QPushButton* CSkinDlg::makeColourButton(SkinPage::Colour c, const char* text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString("colour%1").arg(c));
    // Stored before showColour, which finds the button through this array.
    colours_[c] = button;
    showColour(c);
    connect(button, &QPushButton::clicked, this, [this, c] { chooseColour(c); });
    return button;
}

// Draws the swatch from the page's current value, so a change must reach the page before this is
// called.
void CSkinDlg::showColour(SkinPage::Colour c) {
    QPixmap swatch(12, 12);
    swatch.fill(configuredColour(page_->colour(c)));
    colours_[c]->setIcon(swatch);
}

void CSkinDlg::browse(SkinPage::Row r) {
    // An empty std::function would throw when called, so a chooser that was not supplied makes the
    // button do nothing.
    if (!choosers_->bitmap) return;
    const std::optional<std::string> chosen = choosers_->bitmap(this, page_->path(r));
    if (!chosen) return;
    page_->chooseBitmap(r, *chosen);
    // The path is read back from the page, so the line shows what the page stored.
    paths_[r]->setText(QFile::decodeName(page_->path(r).c_str()));
    paths_[r]->setCursorPosition(0);
    // Choosing a bitmap also turns its row on. If the box was clear, toggled fires and
    // readActiveBoxes updates the page and the path line; if it was already ticked, nothing more
    // happens.
    active_[r]->setChecked(true);
}

void CSkinDlg::chooseColour(SkinPage::Colour c) {
    if (!choosers_->colour) return;
    // A cancelled chooser leaves both the page and the swatch as they were.
    if (const std::optional<uint32_t> chosen = choosers_->colour(this, page_->colour(c))) {
        page_->setColour(c, *chosen);
        showColour(c);
    }
}

void CSkinDlg::readActiveBoxes() {
    for (int r = 0; r < SkinPage::ROW_COUNT; ++r) {
        const auto row = static_cast<SkinPage::Row>(r);
        // The page gets the box's state first, because pathEnabled is asked right after it.
        page_->setActive(row, active_[row]->isChecked());
        paths_[row]->setEnabled(page_->pathEnabled(row));
    }
}

} // namespace vantor
