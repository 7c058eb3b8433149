#pragma once
#include <QMainWindow>

class QTextBrowser;

namespace vantor {

// The manual in a window of the studio's own, for a desktop without a viewer for it: its links
// move within it, Back and Forward (Alt+Left, Alt+Right) return, Esc closes it.
class CManualWindow final : public QMainWindow {
    Q_OBJECT
public:
    CManualWindow(const QString& path, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace vantor
