/*
 * Shows the sequence as a list with steppers, edit buttons and value displays above it, and
 * reports what the user does without changing the song. Buttons and the list's editing keys meet
 * in one signal, button(), which carries a control number; the outcome is written back through the
 * fill, mark and show methods. While the list is being filled or its selection set, showing_ keeps
 * the change from being reported as the user's.
 */
#include "ui/main/sequencer_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/main_window/control_numbers.h"
#include "ui/main/bar_controls.h"

namespace vantor {

CSequencerBar::CSequencerBar(QWidget* parent) : QWidget(parent) {
    setObjectName("sequencerBar");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    follow_ = new QCheckBox("Follow &song", this);
    follow_->setObjectName(controlName(CONTROL_FOLLOW_SONG));
    follow_->setFocusPolicy(Qt::NoFocus);
    // clicked() comes from the user only, so showFollowSong() can set the box without
    // followSongChanged() going out.
    connect(follow_, &QCheckBox::clicked, this, [this](bool on) {
        emit followSongChanged(on);
        emit done();
    });
    column->addWidget(follow_);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // target points at the member that is to hold the display, so the loop can fill position_,
    // pattern_ and length_ in turn.
    const struct { const char* label; int back, forward, display; QLabel** target; } steppers[] = {
        {"Po.", CONTROL_POSITION_BACK, CONTROL_POSITION_FORWARD, CONTROL_POSITION, &position_},
        {"Pa.", CONTROL_PATTERN_BACK, CONTROL_PATTERN_FORWARD, CONTROL_PATTERN, &pattern_},
        {"Ln.", CONTROL_LENGTH_BACK, CONTROL_LENGTH_FORWARD, CONTROL_LENGTH, &length_},
    };
    int r = 0;
    for (const auto& s : steppers) {
        grid->addWidget(new QLabel(s.label, this), r, 0);
        QToolButton* back = arrowButton(this, s.back, false, false, {});
        QToolButton* forward = arrowButton(this, s.forward, true, false, {});
        *s.target = valueDisplay(this, s.display, "000");
        // The number is copied into the lambda, because the table is gone when the constructor
        // returns.
        connect(back, &QToolButton::clicked, this, [this, n = s.back] { emit button(n); emit done(); });
        connect(forward, &QToolButton::clicked, this, [this, n = s.forward] { emit button(n); emit done(); });
        grid->addWidget(back, r, 1);
        grid->addWidget(*s.target, r, 2);
        grid->addWidget(forward, r, 3);
        ++r;
    }
    grid->addWidget(new QLabel("Length", this), r, 0);
    time_ = valueDisplay(this, CONTROL_SONG_TIME, "00:00");
    grid->addWidget(time_, r, 1, 1, 3, Qt::AlignHCenter);
    // The empty column 4 takes the spare width and keeps the controls together at the left.
    grid->setColumnStretch(4, 1);
    column->addLayout(grid);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    const struct { int number; const char* text; const char* tip; } edits[] = {
        {CONTROL_PATTERN_UP, "+", "Next pattern at this position"},
        {CONTROL_PATTERN_DOWN, "-", "Previous pattern at this position"},
        {CONTROL_INSERT_POSITION, "Ins", "Insert a position"},
        {CONTROL_DELETE_POSITION, "Del", "Delete the position"},
        {CONTROL_CLEAR_SEQUENCE, "Clr", "Clear the sequence"},
        {CONTROL_SPREAD_SEQUENCE, "Sprd", "Patterns 0, 1, 2, ... up to here"},
        {CONTROL_LENGTH_TO_HERE, "SLen", "The sequence ends here"},
    };
    int i = 0;
    for (const auto& e : edits) {
        QToolButton* b = textButton(this, e.number, e.text, e.tip);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QToolButton::clicked, this, [this, n = e.number] { emit button(n); emit done(); });
        // Four buttons to a row: "Sprd" has i = 5 and lands in row 1, column 1.
        buttons->addWidget(b, i / 4, i % 4);
        ++i;
    }
    column->addLayout(buttons);

    list_ = new QListWidget(this);
    list_->setObjectName(controlName(CONTROL_SEQUENCE));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setFocusPolicy(Qt::ClickFocus);
    list_->setUniformItemSizes(true);
    QFont mono = list_->font();
    mono.setFamily("DejaVu Sans Mono");
    list_->setFont(mono);
    // Qt emits this for changes made by code too, hence the test of showing_.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!showing_) emit selectionEdited();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        emit rowDoubleClicked(list_->row(item));
        emit done();
    });
    // Alt+N gives the list the keyboard: Insert and Delete insert and delete a position, + and -
    // step the pattern there, Enter or Escape hand the focus back.
    auto* caption = new QLabel("Seque&nce", this);
    caption->setBuddy(list_);
    list_->installEventFilter(this);
    column->addWidget(caption);
    column->addWidget(list_, 1);
    setMinimumWidth(150);
}

// Handled keys return true, so the list does not act on them as well; the rest, such as the
// arrows, return false and move through the list as usual. The four editing keys do not send
// done(), unlike the buttons, so the list keeps the keyboard for the next one.
bool CSequencerBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Insert: emit button(CONTROL_INSERT_POSITION); return true;
    case Qt::Key_Delete: emit button(CONTROL_DELETE_POSITION); return true;
    case Qt::Key_Plus: emit button(CONTROL_PATTERN_UP); return true;
    case Qt::Key_Minus: emit button(CONTROL_PATTERN_DOWN); return true;
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: emit done(); return true;
    default: return false;
    }
}

void CSequencerBar::fillList(const QStringList& rows) {
    showing_ = true;
    list_->clear();
    list_->addItems(rows);
    showing_ = false;
    // New items carry the default colour, so the stored length is dropped and the next
    // markSongLength() colours them even if the length is the same.
    markedLength_ = -1;
}

// With 5 rows and a length of 3, rows 0 to 2 get the normal text colour and rows 3 and 4 the
// disabled one. An unchanged length returns at once, without touching the rows.
void CSequencerBar::markSongLength(int rowsInSong) {
    if (rowsInSong == markedLength_) return;
    const QBrush inSong = list_->palette().text();
    const QBrush beyond = list_->palette().brush(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setForeground(i < rowsInSong ? inSong : beyond);
    markedLength_ = rowsInSong;
}

// item() returns null for a row outside the list, and the call then does nothing. Changing the
// text in place keeps the row's selection and colour.
void CSequencerBar::rewriteRow(int row, const QString& text) {
    if (QListWidgetItem* item = list_->item(row)) item->setText(text);
}

void CSequencerBar::showSelection(const std::array<bool, MAX_SEQUENCE>& selected, int currentRow) {
    showing_ = true;
    // NoUpdate moves the current row without touching the selection, which the loop below then
    // sets row by row. A currentRow outside the list leaves the current row and the scroll
    // position alone.
    if (QListWidgetItem* current = list_->item(currentRow))
        list_->setCurrentItem(current, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < list_->count() && i < MAX_SEQUENCE; ++i) list_->item(i)->setSelected(selected[i]);
    if (QListWidgetItem* current = list_->item(currentRow)) list_->scrollToItem(current);
    showing_ = false;
}

void CSequencerBar::showDisplays(const QString& position, const QString& pattern, const QString& length,
                                 const QString& time) {
    position_->setText(position);
    pattern_->setText(pattern);
    length_->setText(length);
    time_->setText(time);
}

void CSequencerBar::showFollowSong(bool on) { follow_->setChecked(on); }

// Rows the list does not have stay false, as the array starts out zeroed.
std::array<bool, MAX_SEQUENCE> CSequencerBar::selectedRows() const {
    std::array<bool, MAX_SEQUENCE> rows{};
    for (int i = 0; i < list_->count() && i < MAX_SEQUENCE; ++i) rows[i] = list_->item(i)->isSelected();
    return rows;
}

} // namespace vantor
