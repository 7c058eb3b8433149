#pragma once
#include <QLabel>
#include <QToolButton>

namespace vantor {

// Small controls the studio's bars share. Buttons never take the focus: the view keeps it.

// Control numbers are editor/main_window/control_numbers.h's.

// An arrow button with its control number as object name ("control1014").
QToolButton* arrowButton(QWidget* parent, int number, bool right, bool twice, const QString& tip);
// A text button with its control number as object name.
QToolButton* textButton(QWidget* parent, int number, const QString& text, const QString& tip = {});
// A sunken read-only display that fits `widest` characters, with its control number as object name.
QLabel* valueDisplay(QWidget* parent, int number, const QString& widest);
// A display that the keyboard can step when it has the focus (its label's mnemonic gives it):
// Up or Right one step up, Down or Left one down, Page Up and Page Down `bigStep`; Enter or Escape
// hands the focus back.
class CStepDisplay final : public QLabel {
    Q_OBJECT
public:
    CStepDisplay(QWidget* parent, int bigStep) : QLabel(parent), bigStep_(bigStep) {}

signals:
    void step(int delta);
    void done();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int bigStep_;
};
CStepDisplay* stepDisplay(QWidget* parent, int number, const QString& widest, int bigStep);

// The object name of a control number.
QString controlName(int number);

} // namespace vantor
