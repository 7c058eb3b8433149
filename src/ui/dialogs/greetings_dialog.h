#pragma once
#include <QDialog>

class QListWidget;

namespace vantor {

// "Greetings and info": a heading thanking the community and the list of the greeted.
class CGreetingsDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CGreetingsDlg(QWidget* parent = nullptr);
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
};

} // namespace vantor
