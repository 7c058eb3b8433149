#pragma once
#include <QAction>
#include <QMap>

class QMainWindow;
class QToolBar;

namespace vantor {

// The main window's commands as actions: every entry of the command table gets one action owned by
// `window` (so its accelerator works wherever the focus is), with its text, key, tool tips and
// enable state. The menu bar shows those with a menu.
QMap<int32_t, QAction*> buildMainCommands(QMainWindow& window);

// The tool bar's buttons, from those actions.
void fillToolBar(QToolBar& toolBar, const QMap<int32_t, QAction*>& actions);

} // namespace vantor
