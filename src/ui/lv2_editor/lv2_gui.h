#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>

#include "plugins/lv2/lv2_ui.h"

namespace vantor {

class Lv2Plugin;

// The pane of an LV2 machine's window that holds the plug-in's own UI: a native X11 child window
// the UI embeds itself in (through suil), given idle time every 25 ms, resized when the UI asks (or
// to the UI window's own size), and closed before the window goes. Every call into the UI runs
// inside an XErrorTrap. Needs the xcb platform. User-interface thread.
class CLv2Gui final : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDLE_MS = 25;

    // `write` receives the controls the UI changes; open() says whether the UI came up.
    CLv2Gui(Lv2Plugin& plugin, std::function<void(int32_t control, float value)> write, QWidget* parent = nullptr);
    ~CLv2Gui() override;
    bool open();
    bool isOpen() const { return ui_.isOpen(); }

signals:
    void resized();
    // The UI asked to be closed.
    void closeRequested();

protected:
    QPaintEngine* paintEngine() const override { return nullptr; }
    void paintEvent(QPaintEvent*) override {}

private:
    void fitTo(int32_t width, int32_t height);

    Lv2Ui ui_;
    std::function<void(int32_t, float)> write_;
    QTimer timer_;
};

} // namespace vantor
