/*
 * Puts a knob panel under two menus and turns the menu items into calls on the window's model or
 * on the panel's own model. The panel widget gets its KnobPanel and KeyboardPlay from model_, so
 * both views work on the same data. A change made through a menu does not pass through the
 * widget's mouse handling, so each such handler asks the panel to repaint itself afterwards.
 */
#include "ui/plugins/frame_machine.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>

#include "config/configuration.h"
#include "editor/plugin_windows/edited_preset_target.h"
#include "plugins/native/native_preset_target.h"
#include "ui/message_box_sink.h"
#include "ui/plugins/knob_panel_widget.h"
#include "ui/plugins/panel_font.h"
#include "ui/plugins/parameter_menu.h"
#include "ui/plugins/preset_dialog.h"

namespace vantor {

CFrameMachine::CFrameMachine(Song& song, Configuration& configuration, int32_t slot, PluginMachine& machine,
                             ParameterEdits& edits, QWidget* parent)
    : QMainWindow(parent, Qt::Dialog), configuration_(&configuration), model_(song, slot, machine, edits) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(model_.title()));
    panel_ = new KnobPanelWidget(model_.panel(), this);
    panel_->setKeyboardPlay(&model_.keyboard(), configuration_);
    setCentralWidget(panel_);
    createMenus();
    // The window takes its size from the layout and cannot be resized by hand, so it follows the
    // panel's fixed size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    panel_->setFocus();
}

void CFrameMachine::createMenus() {
    QMenu* machineMenu = menuBar()->addMenu("&Machine");
    const std::string label = model_.commandLabel();
    // A machine without a label for its command still gets a menu item, named "Command 1".
    command_ = machineMenu->addAction(QString::fromStdString(label.empty() ? "Command 1" : label));
    connect(command_, &QAction::triggered, this, &CFrameMachine::runCommand);
    machineMenu->addSeparator();
    about_ = machineMenu->addAction("&About this machine");
    connect(about_, &QAction::triggered, this, &CFrameMachine::showAbout);
    machineMenu->addAction("About &RAVADUZ v1.0");

    QMenu* parameters = menuBar()->addMenu("&Parameters");
    const ResetRandomActions actions = addResetAndRandom(*parameters);
    reset_ = actions.reset;
    random_ = actions.random;
    connect(reset_, &QAction::triggered, this, &CFrameMachine::resetParameters);
    connect(random_, &QAction::triggered, this, &CFrameMachine::randomParameters);
    parameters->addSeparator();
    presets_ = parameters->addAction("&Open Preset Dialog");
    connect(presets_, &QAction::triggered, this, &CFrameMachine::openPresetDialog);
}

void CFrameMachine::runCommand() {
    // The sink lives on the stack, so the pointer handed to the command is good for the length of
    // this call.
    MessageBoxSink owner(this);
    model_.runCommand(&owner);
    panel_->update();
}

void CFrameMachine::showAbout() {
    MessageBoxSink(this).show(model_.aboutText(), model_.aboutCaption(), MessageStyle::Ok, MessageIcon::None);
}

void CFrameMachine::resetParameters() {
    model_.panel().reset();
    panel_->update();
}

void CFrameMachine::randomParameters() {
    model_.randomize();
    panel_->update();
}

void CFrameMachine::openPresetDialog() {
    // Both targets are locals: runPresetDialog returns after the dialog has closed, so they
    // outlast its use of them.
    NativePresetTarget native(model_.machine());
    EditedPresetTarget target(native, model_.panel().source(), model_.panel().edits());
    // The callback uses repaint(), which draws at once, where update() would wait for the event
    // loop.
    runPresetDialog(target, *configuration_, [this] { panel_->repaint(); }, this);
    panel_->update();
    // Focus goes back to the panel so that keys play the machine again.
    panel_->setFocus();
}

} // namespace vantor
