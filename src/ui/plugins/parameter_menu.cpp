/*
 * Creates both actions as children of the given menu, so the returned pointers are good for as
 * long as the menu lives.
 */
#include "ui/plugins/parameter_menu.h"

#include <QAction>
#include <QMenu>

namespace vantor {

ResetRandomActions addResetAndRandom(QMenu& parameters) {
    QAction* reset = parameters.addAction("&Reset parameters");
    QAction* random = parameters.addAction("R&andom parameters");
    random->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    random->setShortcutContext(Qt::WindowShortcut);
    return {reset, random};
}

} // namespace vantor
