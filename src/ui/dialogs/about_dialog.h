#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace vantor {

// The about box, also shown at start-up: the logo over the contributors list, the VST credit, the
// version line, "Contributors && Credits" to swap logo and list, and "Start Vantor" to close it.
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    bool logoShown() const;
    QPushButton* creditsButton() const { return credits_; }
    QPushButton* startButton() const { return start_; }
    QPlainTextEdit* contributors() const { return list_; }

private:
    QStackedWidget* pages_;
    QPlainTextEdit* list_;
    QPushButton* credits_;
    QPushButton* start_;
};

} // namespace vantor
