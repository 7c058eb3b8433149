/*
 * Sets up a window around one Lv2MachineWindow model and two possible views of it. The knob panel
 * is created in either case; the plug-in's UI is tried next, and the panel becomes the central
 * widget only when that UI does not open. Control changes from the UI and the menu actions go
 * through the model, and the menu actions then refresh the panel. The UI has to go before the
 * model, because its callback writes into model_.
 */
#include "ui/lv2_editor/lv2_editor_dlg.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>

#include <filesystem>

#include "config/configuration.h"
#include "config/default_directories.h"
#include "editor/plugin_windows/edited_preset_target.h"
#include "plugins/lv2/lv2_preset_target.h"
#include "plugins/lv2/lv2_machine.h"
#include "ui/lv2_editor/lv2_gui.h"
#include "ui/plugins/knob_panel_widget.h"
#include "ui/plugins/parameter_menu.h"
#include "ui/plugins/preset_dialog.h"

namespace vantor {

CLv2EditorDlg::CLv2EditorDlg(Song& song, Configuration& configuration, int32_t slot, Lv2Machine& machine,
                             ParameterEdits& edits, QWidget* parent)
    : QMainWindow(parent, Qt::Dialog),  // kept above the main window
      configuration_(&configuration), model_(song, slot, machine, edits) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(model_.title()));
    // The panel exists even when it stays hidden, since the menu actions call it without checking
    // which view is shown.
    panel_ = new KnobPanelWidget(model_.panel(), this);
    panel_->setKeyboardPlay(&model_.keyboard(), configuration_);
    // The UI's changes take the road of the knob panel's: held to the range, sent, put in the undo
    // history.
    gui_ = new CLv2Gui(
        machine.plugin(),
        [this](int32_t control, float value) { model_.setFromPlugin(control, value); }, this);
    if (gui_->open()) {
        panel_->hide();
        setCentralWidget(gui_);
        connect(gui_, &CLv2Gui::closeRequested, this, &QWidget::close);
    } else {
        delete gui_;
        // Null tells pluginUi() callers that the panel is showing, and leaves closePluginUi
        // nothing to delete.
        gui_ = nullptr;
        setCentralWidget(panel_);
    }
    QMenu* parameters = menuBar()->addMenu("&Parameters");
    const ResetRandomActions actions = addResetAndRandom(*parameters);
    reset_ = actions.reset;
    random_ = actions.random;
    connect(reset_, &QAction::triggered, this, &CLv2EditorDlg::resetParameters);
    connect(random_, &QAction::triggered, this, &CLv2EditorDlg::randomParameters);
    parameters->addSeparator();
    presets_ = parameters->addAction("&Open Preset Dialog");
    connect(presets_, &QAction::triggered, this, &CLv2EditorDlg::openPresetDialog);
    // The plug-in's own presets.
    const std::vector<Lv2Preset> presets = model_.presets();
    if (!presets.empty()) {
        QMenu* menu = menuBar()->addMenu("Pre&sets");
        for (const Lv2Preset& preset : presets) {
            QAction* action = menu->addAction(QString::fromStdString(preset.label));
            // The URI is copied into the handler because the presets vector ends with the
            // constructor.
            connect(action, &QAction::triggered, this, [this, uri = preset.uri] {
                model_.applyPreset(uri);
                panel_->update();
            });
        }
    }
    // The window takes its size from its content, so it follows when CLv2Gui changes its own fixed
    // size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    panel_->setFocus();
}

// Covers a window destroyed without a close event. Child widgets would otherwise be deleted by the
// base class, after model_ is already gone.
CLv2EditorDlg::~CLv2EditorDlg() { closePluginUi(); }

// May run twice, from closeEvent and then the destructor; the second call deletes a null pointer,
// which does nothing.
void CLv2EditorDlg::closePluginUi() {
    delete gui_;
    gui_ = nullptr;
}

void CLv2EditorDlg::closeEvent(QCloseEvent* event) {
    closePluginUi();
    QMainWindow::closeEvent(event);
}

void CLv2EditorDlg::openPresetDialog() {
    const std::string directory = defaultLv2PresetDirectory();
    std::error_code error;
    // With the error code overload a failure does not throw, and a directory that already exists
    // is no error.
    std::filesystem::create_directories(directory, error);
    // Declared before the target that wraps it, so it is destroyed after it.
    Lv2PresetTarget lv2(model_.machine().plugin(), directory);
    EditedPresetTarget target(lv2, model_.source(), model_.panel().edits());
    runPresetDialog(target, *configuration_, [this] { panel_->repaint(); }, this);
    panel_->update();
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
