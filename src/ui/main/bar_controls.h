#pragma once
#include <QLabel>
#include <QToolButton>

namespace vantor {

// Small controls the studio's bars share. Buttons never take the focus: the view keeps it.

// An arrow button with its control number as object name ("control1014").
QToolButton* arrowButton(QWidget* parent, int number, bool right, bool twice, const QString& tip);
// A text button with its control number as object name.
QToolButton* textButton(QWidget* parent, int number, const QString& text, const QString& tip = {});
// A sunken read-only display that fits `widest` characters, with its control number as object name.
QLabel* valueDisplay(QWidget* parent, int number, const QString& widest);
// The object name of a control number.
QString controlName(int number);

} // namespace vantor
