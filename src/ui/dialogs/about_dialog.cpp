/*
 * Builds the about box entirely in its constructor: a two-page stack holds the logo and the
 * contributors list, with the credit, version and buttons below. The credits button flips the
 * stack, while the start button closes the dialog through the button box. The optional start-up
 * flag belongs to the caller and is written directly as the box is ticked, so it must outlive the
 * dialog.
 */
#include "ui/dialogs/about_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "editor/song/about_text.h"
#include "ui/dialogs/vantor_logo.h"

namespace vantor {

CAboutDlg::CAboutDlg(QWidget* parent, bool* showAtStartUp)
    : QDialog(parent), pages_(new QStackedWidget(this)), list_(new QPlainTextEdit(this)),
      credits_(new QPushButton("&Contributors && Credits", this)), start_(new QPushButton("Start Vantor", this)) {
    setWindowTitle("About Vantor");

    auto* logo = new QLabel(this);
    logo->setPixmap(vantorLogo(devicePixelRatioF()));
    logo->setAlignment(Qt::AlignCenter);

    auto* group = new QGroupBox("Contributors List", this);
    list_->setReadOnly(true);
    list_->setPlainText(QString::fromStdString(contributorsText()));
    QFont fixed("DejaVu Sans Mono");
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSizeF(font().pointSizeF());
    list_->setFont(fixed);
    // Tab stops are set in pixels, so they are measured from the fixed font to make tabbed columns
    // line up.
    list_->setTabStopDistance(QFontMetricsF(fixed).horizontalAdvance(' ') * TAB_CHARACTERS);
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);

    pages_->addWidget(logo);
    pages_->addWidget(group);
    // The logo's logical size plus 8 each way sets both pages: a 520 × 160 logo gives 528 × 168 at
    // any pixel ratio, so swapping pages never resizes the dialog.
    pages_->setFixedSize(logo->pixmap().deviceIndependentSize().toSize() + QSize(8, 8));

    auto* vst = new QLabel(vstCreditLine(), this);
    auto* version = new QLabel(QString::fromStdString(versionLine()), this);
    for (QLabel* l : {vst, version}) l->setAlignment(Qt::AlignCenter);

    auto* buttons = new QDialogButtonBox(this);
    if (showAtStartUp) {
        startUp_ = new QCheckBox("&Show at start-up", this);
        startUp_->setChecked(*showAtStartUp);
        // Connected after setChecked, so showing the initial state doesn't write back to the flag.
        connect(startUp_, &QCheckBox::toggled, this, [showAtStartUp](bool on) { *showAtStartUp = on; });
        buttons->addButton(startUp_, QDialogButtonBox::ResetRole);
    }
    buttons->addButton(credits_, QDialogButtonBox::ActionRole);
    buttons->addButton(start_, QDialogButtonBox::AcceptRole);
    start_->setDefault(true);
    start_->setFocus();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(vst);
    layout->addWidget(version);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Page 0 is the logo and page 1 the list, in the order they were added above; logoShown relies
    // on it too.
    connect(credits_, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(logoShown() ? 1 : 0); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

bool CAboutDlg::logoShown() const { return pages_->currentIndex() == 0; }

} // namespace vantor
