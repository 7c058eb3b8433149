#include "ui/lv2_editor/lv2_editor_dlg.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>

#include "config/configuration.h"
#include "ui/plugins/knob_panel_widget.h"

namespace vantor {

CLv2EditorDlg::CLv2EditorDlg(Song& song, Configuration& configuration, int32_t slot, Lv2Machine& machine,
                             ParameterEdits& edits, QWidget* parent)
    : QMainWindow(parent, Qt::Window), configuration_(&configuration), model_(song, slot, machine, edits) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(model_.title()));
    panel_ = new KnobPanelWidget(model_.panel(), this);
    panel_->setKeyboardPlay(&model_.keyboard(), [this] { return configuration_->keyboardMode; });
    setCentralWidget(panel_);
    QMenu* parameters = menuBar()->addMenu("&Parameters");
    reset_ = parameters->addAction("&Reset parameters");
    connect(reset_, &QAction::triggered, this, &CLv2EditorDlg::resetParameters);
    random_ = parameters->addAction("R&andom parameters");
    random_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    random_->setShortcutContext(Qt::WindowShortcut);
    connect(random_, &QAction::triggered, this, &CLv2EditorDlg::randomParameters);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    panel_->setFocus();
}

void CLv2EditorDlg::resetParameters() {
    model_.panel().reset();
    panel_->update();
}

void CLv2EditorDlg::randomParameters() {
    model_.randomize();
    panel_->update();
}

} // namespace vantor
