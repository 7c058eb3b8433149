#pragma once

class QLayout;
class QWidget;

namespace vantor {

class OptionChecks;

// One check box a line for each option the page shows, named "option" + the option's value name,
// writing into the page's copy as it is ticked.
void addOptionCheckBoxes(QLayout& layout, OptionChecks& options, QWidget* parent);

} // namespace vantor
