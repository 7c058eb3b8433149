#pragma once
#include <QSpinBox>

namespace vantor {

// A spin box whose arrows stay within [low, high] while typing may go beyond, so that the dialog
// can rewrite or refuse what was typed, as the settings dialogs do.
class RangeSpinBox final : public QSpinBox {
    Q_OBJECT
public:
    RangeSpinBox(int low, int high, int step, QWidget* parent = nullptr);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int low_;
    int high_;
};

} // namespace vantor
