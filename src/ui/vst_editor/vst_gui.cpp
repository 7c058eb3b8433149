#include "ui/vst_editor/vst_gui.h"

#include <QAbstractEventDispatcher>
#include <QtMath>
#include <algorithm>

#include "editor/vst_editor/vst_controls.h"
#include "ui/vst_editor/x_error_trap.h"

namespace vantor {

CVstGui::CVstGui(VstControls& plugin, PaneSize size, QWidget* parent) : QWidget(parent), plugin_(&plugin) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);  // the plug-in draws into the window, not Qt's backing store
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    fitTo(size);
    const uintptr_t window = winId();
    {
        XErrorTrap trap;
        plugin_->setEditorSink(this);
        plugin_->openEditor(window);
    }
    connect(&timer_, &QTimer::timeout, this, [this] {
        idle();
        emit idled();
    });
    timer_.start(IDLE_MS);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CVstGui::idle);
}

CVstGui::~CVstGui() {
    timer_.stop();
    XErrorTrap trap;
    // The editor closes while its parent window still exists; its X calls on a destroyed window
    // would raise errors on its own connection.
    plugin_->closeEditor();
    plugin_->setEditorSink(nullptr);
}

void CVstGui::idle() {
    if (inIdle_) return;  // a plug-in may run the event loop from its idle call
    inIdle_ = true;
    ++idleCalls_;
    {
        XErrorTrap trap;
        plugin_->idleEditor();
    }
    inIdle_ = false;
}

// Editors count physical pixels; the window's layout counts device-independent ones.
void CVstGui::fitTo(PaneSize size) {
    const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1.0);
    setFixedSize(qCeil(size.width / ratio), qCeil(size.height / ratio));
}

bool CVstGui::resizeEditor(int32_t width, int32_t height) {
    fitTo(editorPaneSize(width, height));
    emit resized();
    return true;
}

} // namespace vantor
