#include "ui/main/bar_controls.h"

#include <QFontMetrics>

#include "ui/main/tool_bar_icons.h"

namespace vantor {

QString controlName(int number) { return QString("control%1").arg(number); }

QToolButton* arrowButton(QWidget* parent, int number, bool right, bool twice, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(controlName(number));
    b->setIcon(arrowIcon(right, twice));
    b->setIconSize(QSize(twice ? 14 : 10, 10));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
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

QLabel* valueDisplay(QWidget* parent, int number, const QString& widest) {
    auto* l = new QLabel(parent);
    l->setObjectName(controlName(number));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setFamily("DejaVu Sans Mono");
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet("QLabel { background: #1b2027; color: #9be886; border: 1px solid #596270;"
                     " border-radius: 2px; padding: 1px 3px; }");
    l->setFixedWidth(QFontMetrics(f).horizontalAdvance(widest) + 12);
    return l;
}

} // namespace vantor
