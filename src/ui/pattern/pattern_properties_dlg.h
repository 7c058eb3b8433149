#pragma once
#include <QDialog>

#include "editor/pattern/pattern_properties.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace vantor {

// "Pattern Properties": the name, the line count with its spin control (1..128) and "Adapt
// Content to new size". It only collects the values; the editor applies them on OK.
class CPatternPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    CPatternPropertiesDlg(const PatternPropertiesForm& form, QWidget* parent = nullptr);

    PatternPropertiesForm form() const;

    QLineEdit* nameEdit() const { return name_; }
    QSpinBox* linesEdit() const { return lines_; }
    QCheckBox* adaptBox() const { return adapt_; }

private:
    QLineEdit* name_;
    QSpinBox* lines_;
    QCheckBox* adapt_;
};

} // namespace vantor
