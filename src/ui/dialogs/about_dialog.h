#pragma once
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace vantor {

// The about box, also shown at start-up: the logo over the contributors list, the VST credit, the
// version line, "Contributors && Credits" to swap logo and list, and "Start Vantor" to close it.
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    // With `showAtStartUp`, a "Show at start-up" box shows and sets it.
    explicit CAboutDlg(QWidget* parent = nullptr, bool* showAtStartUp = nullptr);

    bool logoShown() const;
    QPushButton* creditsButton() const { return credits_; }
    QPushButton* startButton() const { return start_; }
    QPlainTextEdit* contributors() const { return list_; }
    QCheckBox* startUpBox() const { return startUp_; }

private:
    QStackedWidget* pages_;
    QPlainTextEdit* list_;
    QPushButton* credits_;
    QPushButton* start_;
    QCheckBox* startUp_ = nullptr;
};

} // namespace vantor
