#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace vantor {

class MachineProperties;

// The machine properties dialog: the name, Mute, Bypass (effects) or Solo (generators), which act
// at once, and "Delete Machine" after a question. What OK and the deletion change happens in the
// model once the dialog has closed.
class CMachinePropertiesDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CMachinePropertiesDlg(MachineProperties& properties, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return name_; }
    QCheckBox* muteBox() const { return mute_; }
    QCheckBox* bypassBox() const { return bypass_; }

private:
    MachineProperties& properties_;
    QLineEdit* name_;
    QCheckBox* mute_;
    QCheckBox* bypass_;
    QCheckBox* solo_;
};

} // namespace vantor
