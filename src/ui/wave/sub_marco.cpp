/*
 * Builds the wave editor's window and ties its menu commands to the model and the view. A command
 * is a WaveEditor member function, and the WaveRedraw it returns tells the view how much to
 * repaint. When the layer itself changes, the view gets a Whole redraw and the title is read from
 * the model again.
 */
#include "ui/wave/sub_marco.h"

#include <QMenuBar>

#include "ui/wave/wave_view.h"

namespace vantor {

CSubMarco::CSubMarco(Song& song, QWidget* parent) : QMainWindow(parent, Qt::Window), model_(song) {
    setObjectName("CSubMarco");
    view_ = new CWaveView(model_, this);
    setCentralWidget(view_);
    auto add = [this](QWidget* where, const char* text, const char* name, WaveRedraw (WaveEditor::*command)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        where->addAction(action);
        // The member pointer is captured by value because the parameter is gone once add()
        // returns.
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
    };
    QMenu* process = menuBar()->addMenu("&Process");
    add(process, "Fade &In", "fadeIn", &WaveEditor::fadeIn);
    add(process, "Fade &Out", "fadeOut", &WaveEditor::fadeOut);
    add(menuBar(), "Zoom &In", "zoomIn", &WaveEditor::zoomIn);
    add(menuBar(), "Zoom &Out", "zoomOut", &WaveEditor::zoomOut);
    resize(640, 320);
    showState();
}

// Finds an action by the object name that add() gave it, and returns null for an unknown name.
QAction* CSubMarco::command(const char* name) const { return findChild<QAction*>(name); }

void CSubMarco::run(WaveRedraw (WaveEditor::*command)()) { view_->redraw((model_.*command)()); }

void CSubMarco::showLayer(int32_t instrument, int32_t layer, bool show) {
    model_.showLayer(instrument, layer, show);
    view_->redraw(WaveRedraw::Whole);
    setWindowTitle(QString::fromUtf8(model_.title().c_str()));
    // Without `show`, the picture and title are still updated, but a hidden window stays hidden.
    if (!show) return;
    showNormal();
    raise();
    activateWindow();
}

void CSubMarco::showState() {
    setWindowTitle(QString::fromUtf8(model_.title().c_str()));
    view_->redraw(WaveRedraw::Whole);
}

} // namespace vantor
