/*
 * Shows a local manual file in a text browser that fills its own top-level window, with keyboard
 * actions for closing and moving through the history.
 */
#include "ui/dialogs/manual_window.h"

#include <QAction>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>

namespace vantor {

CManualWindow::CManualWindow(const QString& path, QWidget* parent)
    : QMainWindow(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName("manualWindow");
    // Closing deletes the window, so it must be created with new and pointers to it end with the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);
    browser_->setSource(QUrl::fromLocalFile(path));
    setCentralWidget(browser_);
    // The title comes from the loaded document, so this has to follow setSource.
    setWindowTitle(browser_->documentTitle().isEmpty() ? QStringLiteral("Vantor manual") : browser_->documentTitle());
    const auto shortcut = [this](const QKeySequence& keys, auto&& slot) {
        auto* a = new QAction(this);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { browser_->backward(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { browser_->forward(); });
    resize(760, 720);
}

} // namespace vantor
