#pragma once
#include <QWidget>
#include <array>

#include "engine/song/limits.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace vantor {

// The pattern sequencer bar: "Follow song", the sequence list and its buttons and displays.
// Reports the gestures (buttons by control number); the main window applies them through the
// sequencer model and shows the result here.
class CSequencerBar final : public QWidget {
    Q_OBJECT
public:
    explicit CSequencerBar(QWidget* parent = nullptr);

    void fillList(const QStringList& rows);
    void rewriteRow(int row, const QString& text);
    // Rows from `rowsInSong` on are beyond the song's length: drawn in grey.
    void markSongLength(int rowsInSong);
    // The shown selection and current row; sends no selection notice.
    void showSelection(const std::array<bool, MAX_SEQUENCE>& selected, int currentRow);
    void showDisplays(const QString& position, const QString& pattern, const QString& length, const QString& time);
    void showFollowSong(bool on);

    std::array<bool, MAX_SEQUENCE> selectedRows() const;
    QListWidget& list() { return *list_; }

signals:
    void button(int number);
    void followSongChanged(bool on);
    void selectionEdited();
    void rowDoubleClicked(int row);
    // A control was used: the view takes the focus back.
    void done();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* follow_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* position_ = nullptr;
    QLabel* pattern_ = nullptr;
    QLabel* length_ = nullptr;
    QLabel* time_ = nullptr;
    bool showing_ = false;  // selection changes made here are not the user's
    int markedLength_ = -1;
};

} // namespace vantor
