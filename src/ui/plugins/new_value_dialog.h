#pragma once
#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace vantor {

// "New Value": one edit line with "OK" and "Cancel", titled with the parameter and its range.
class CNewValueDlg final : public QDialog {
    Q_OBJECT
public:
    CNewValueDlg(const std::string& title, const std::string& text, QWidget* parent = nullptr);
    QLineEdit& edit() const { return *edit_; }

private:
    QLineEdit* edit_;
};

// Runs the dialog: the edit line's text on OK, nothing on Cancel.
std::optional<std::string> runNewValueDialog(QWidget* parent, const std::string& title, const std::string& text);

} // namespace vantor
