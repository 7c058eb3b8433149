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
        gui_ = nullptr;
        setCentralWidget(panel_);
        external_ = std::make_unique<Lv2ExternalUi>(machine.plugin());
        if (external_->availableUi().empty()) external_.reset();
    }
    QMenu* parameters = menuBar()->addMenu("&Parameters");
    const ResetRandomActions actions = addResetAndRandom(*parameters);
    reset_ = actions.reset;
    random_ = actions.random;
    connect(reset_, &QAction::triggered, this, &CLv2EditorDlg::resetParameters);
    connect(random_, &QAction::triggered, this, &CLv2EditorDlg::randomParameters);
    parameters->addSeparator();
    if (external_) {
        showUi_ = parameters->addAction("Show Plug-in &Window");
        connect(showUi_, &QAction::triggered, this, &CLv2EditorDlg::showExternalUi);
        connect(&externalTimer_, &QTimer::timeout, this, &CLv2EditorDlg::idleExternalUi);
    }
    presets_ = parameters->addAction("&Open Preset Dialog");
    connect(presets_, &QAction::triggered, this, &CLv2EditorDlg::openPresetDialog);
    // The plug-in's own presets.
    const std::vector<Lv2Preset> presets = model_.presets();
    if (!presets.empty()) {
        QMenu* menu = menuBar()->addMenu("Pre&sets");
        for (const Lv2Preset& preset : presets) {
            QAction* action = menu->addAction(QString::fromStdString(preset.label));
            connect(action, &QAction::triggered, this, [this, uri = preset.uri] {
                model_.applyPreset(uri);
                panel_->update();
            });
        }
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    panel_->setFocus();
    if (external_) showExternalUi();
}

void CLv2EditorDlg::showExternalUi() {
    if (!external_ || external_->isOpen()) return;
    if (!external_->open(model_.title(), [this](int32_t control, float value) {
            model_.setFromPlugin(control, value);
            panel_->update();
        }))
        return;
    externalTimer_.start(CLv2Gui::IDLE_MS);
}

// A UI that closed its window itself is unloaded once its own call has returned.
void CLv2EditorDlg::idleExternalUi() {
    if (!external_ || external_->idle()) return;
    externalTimer_.stop();
    external_->close();
}

CLv2EditorDlg::~CLv2EditorDlg() { closePluginUi(); }

void CLv2EditorDlg::closePluginUi() {
    delete gui_;
    gui_ = nullptr;
    externalTimer_.stop();
    if (external_) external_->close();
}

void CLv2EditorDlg::closeEvent(QCloseEvent* event) {
    closePluginUi();
    QMainWindow::closeEvent(event);
}

void CLv2EditorDlg::openPresetDialog() {
    const std::string directory = defaultLv2PresetDirectory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    Lv2PresetTarget lv2(model_.machine().plugin(), directory);
    EditedPresetTarget target(lv2, model_.source(), model_.panel().edits());
    runPresetDialog(target, *configuration_, [this] { panel_->repaint(); }, this,
                    model_.dialogPresets([this] { panel_->update(); }));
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
