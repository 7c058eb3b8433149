#pragma once
#include <QDialog>

#include "editor/song/song_properties.h"

class QLineEdit;
class QPlainTextEdit;

namespace vantor {

class Song;

// "Song Properties": title, credits and comments, each change copied into the Song at once; the
// single button "Ok" closes it and there is no cancelling.
class CSongPropertiesDlg final : public QDialog {
    Q_OBJECT
public:
    CSongPropertiesDlg(Song& song, QWidget* parent = nullptr);

    QLineEdit* titleEdit() const { return title_; }
    QLineEdit* creditsEdit() const { return credits_; }
    QPlainTextEdit* commentsEdit() const { return comments_; }

private:
    void commentsChanged();

    SongProperties properties_;
    QLineEdit* title_;
    QLineEdit* credits_;
    QPlainTextEdit* comments_;
};

} // namespace vantor
