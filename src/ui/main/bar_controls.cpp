/*
 * Builds the small buttons and number displays of the tool bars and names each one by its control
 * number. The buttons refuse keyboard focus, so a click does not take it from the widget being
 * used. A plain display only shows a value, while a step display takes focus on a click and turns
 * keys into step and done signals, leaving the value itself to the receiver.
 */
#include "ui/main/bar_controls.h"

#include <QFontMetrics>
#include <QKeyEvent>

#include "ui/main/tool_bar_icons.h"

namespace vantor {

// Number 12 gives "control12", the name by which a control can be looked up.
QString controlName(int number) { return QString("control%1").arg(number); }

QToolButton* arrowButton(QWidget* parent, int number, bool right, bool twice, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(controlName(number));
    b->setIcon(arrowIcon(right, twice));
    b->setIconSize(QSize(twice ? 14 : 10, 10));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    // Holding the button down repeats its clicks.
    b->setAutoRepeat(true);
    return b;
}

QToolButton* textButton(QWidget* parent, int number, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(controlName(number));
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

namespace {
void styleDisplay(QLabel* l, int number, const QString& widest) {
    l->setObjectName(controlName(number));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setFamily("DejaVu Sans Mono");
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet("QLabel { background: #1b2027; color: #9be886; border: 1px solid #596270;"
                     " border-radius: 2px; padding: 1px 3px; } QLabel:focus { border-color: #f0c040; }");
    // Measured in the bold font set above, so the display keeps its width as the value changes: a
    // widest text of 60 pixels gives 72. Of the 12 extra, border and side padding take 8.
    l->setFixedWidth(QFontMetrics(f).horizontalAdvance(widest) + 12);
}
} // namespace

QLabel* valueDisplay(QWidget* parent, int number, const QString& widest) {
    auto* l = new QLabel(parent);
    styleDisplay(l, number, widest);
    return l;
}

CStepDisplay* stepDisplay(QWidget* parent, int number, const QString& widest, int bigStep) {
    auto* d = new CStepDisplay(parent, bigStep);
    styleDisplay(d, number, widest);
    d->setFocusPolicy(Qt::ClickFocus);
    return d;
}

// Emits signed steps: with a bigStep_ of 10, Page Down sends -10 and the Down key -1.
void CStepDisplay::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: case Qt::Key_Right: emit step(1); break;
    case Qt::Key_Down: case Qt::Key_Left: emit step(-1); break;
    case Qt::Key_PageUp: emit step(bigStep_); break;
    case Qt::Key_PageDown: emit step(-bigStep_); break;
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: emit done(); break;
    // Returns before accept(), so that the base class decides about other keys and they can still
    // reach the parent.
    default: QLabel::keyPressEvent(event); return;
    }
    event->accept();
}

} // namespace vantor
