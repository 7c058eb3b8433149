#pragma once
#include <QTimer>
#include <QWidget>

#include "editor/vst_editor/vst_editor_layout.h"
#include "plugins/vst/vst_plugin.h"

namespace vantor {

class VstControls;

// The left pane of a VST machine's window that holds the plug-in's own editor: a native X11 child
// window handed to the plug-in (open, then to top), given idle time every 25 ms and whenever the
// event loop falls idle, resized when the plug-in asks, and closed before the window goes. The host
// paints nothing in it. Every call into the editor runs inside an XErrorTrap. Needs the xcb platform.
// User-interface thread.
class CVstGui final : public QWidget, private VstEditorSink {
    Q_OBJECT
public:
    static constexpr int IDLE_MS = 25;

    CVstGui(VstControls& plugin, PaneSize size, QWidget* parent = nullptr);
    ~CVstGui() override;

    // Idle calls made so far (the timer's and the event loop's).
    uint64_t idleCalls() const { return idleCalls_; }

signals:
    // The plug-in asked for another editor size and the pane took it.
    void resized();
    // The 25 ms idle call has run (the editor may have changed parameters).
    void idled();

protected:
    // The plug-in paints the window itself.
    QPaintEngine* paintEngine() const override { return nullptr; }
    void paintEvent(QPaintEvent*) override {}

private:
    bool resizeEditor(int32_t width, int32_t height) override;
    void fitTo(PaneSize size);
    void idle();

    VstControls* plugin_;
    QTimer timer_;
    bool inIdle_ = false;
    uint64_t idleCalls_ = 0;
};

} // namespace vantor
