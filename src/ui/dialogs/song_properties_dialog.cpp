/*
 * Copies the song's texts into three edits and sends every later change back through the
 * properties object. The edits are filled before their signals are connected, so opening the
 * window writes nothing. Title and credits are limited by the line edits themselves; the comments
 * are cut in a handler, as a plain text edit has no length limit.
 */
#include "ui/dialogs/song_properties_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

CSongPropertiesDlg::CSongPropertiesDlg(Song& song, QWidget* parent)
    : QDialog(parent), properties_(song), title_(new QLineEdit(this)), credits_(new QLineEdit(this)),
      comments_(new QPlainTextEdit(this)) {
    setWindowTitle("Song Properties");
    // Set before the text, so a longer stored title shows cut, while the song keeps it until the
    // field is edited.
    title_->setMaxLength(SongProperties::TITLE_CHARACTERS);
    credits_->setMaxLength(SongProperties::AUTHOR_CHARACTERS);
    title_->setText(QString::fromStdString(properties_.title()));
    credits_->setText(QString::fromStdString(properties_.author()));
    comments_->setPlainText(QString::fromStdString(properties_.comments()));
    // Tab leaves the comments for the next field instead of being typed into them.
    comments_->setTabChangesFocus(true);
    comments_->setMinimumSize(320, 120);

    auto* form = new QFormLayout;
    form->addRow("Song &Title", title_);
    form->addRow("&Credits", credits_);
    form->addRow("C&omments", comments_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("Ok", QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(title_, &QLineEdit::textChanged, this, [this](const QString& t) { properties_.setTitle(t.toStdString()); });
    connect(credits_, &QLineEdit::textChanged, this,
            [this](const QString& t) { properties_.setAuthor(t.toStdString()); });
    connect(comments_, &QPlainTextEdit::textChanged, this, &CSongPropertiesDlg::commentsChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    title_->selectAll();
    title_->setFocus();
}

void CSongPropertiesDlg::commentsChanged() {
    QString text = comments_->toPlainText();
    if (text.size() > SongProperties::COMMENTS_CHARACTERS) {
        // The edit holds at most 256 characters, as a limited edit does: what goes beyond is dropped.
        int keep = SongProperties::COMMENTS_CHARACTERS;
        // Lengths count UTF-16 units: when the last unit kept is the first half of a pair, the
        // whole character goes and 255 units remain.
        if (text.at(keep - 1).isHighSurrogate()) --keep;  // never half a character
        text.truncate(keep);
        // Without the block, replacing the text would call this handler again from within itself.
        QSignalBlocker block(comments_);
        comments_->setPlainText(text);
        // Replacing the text puts the cursor at the start, so it is moved to where typing would go
        // on.
        comments_->moveCursor(QTextCursor::End);
    }
    properties_.setComments(text.toStdString());
}

} // namespace vantor
