#pragma once

class QAction;
class QMenu;

namespace vantor {

// The "Reset parameters" and "Random parameters" (Ctrl+R, in the window) items of a plug-in window's
// "Parameters" menu; the window connects them.
struct ResetRandomActions {
    QAction* reset;
    QAction* random;
};
ResetRandomActions addResetAndRandom(QMenu& parameters);

} // namespace vantor
