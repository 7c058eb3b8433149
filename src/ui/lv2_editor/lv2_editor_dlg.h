#pragma once
#include <QMainWindow>
#include <cstdint>

#include "editor/lv2_window/lv2_machine_window.h"

class QAction;

namespace vantor {

class Configuration;
class CLv2Gui;
class KnobPanelWidget;
class Lv2Machine;
class ParameterEdits;
class Song;

// An LV2 machine's parameter window: the plug-in's own UI embedded where it has one this host can
// embed, else the knob panel over its controls, under the menus "Parameters" (Reset, Random, the
// ".prs" preset dialog) and "Presets" (the plug-in's own LV2 presets).
// Changes in either reach the machine as a user's change (and the undo history). Modeless; it
// deletes itself when closed. User-interface thread.
class CLv2EditorDlg final : public QMainWindow {
    Q_OBJECT
public:
    CLv2EditorDlg(Song& song, Configuration& configuration, int32_t slot, Lv2Machine& machine, ParameterEdits& edits,
                  QWidget* parent = nullptr);

    Lv2MachineWindow& model() { return model_; }
    KnobPanelWidget& panel() const { return *panel_; }
    // The plug-in's own UI, or null when the window shows the knob panel.
    CLv2Gui* pluginUi() const { return gui_; }
    QAction* resetAction() const { return reset_; }
    QAction* randomAction() const { return random_; }

    ~CLv2EditorDlg() override;
    void resetParameters();
    void randomParameters();
    // The ".prs" preset dialog, over a file of the plug-in's own in the user's data folder.
    void openPresetDialog();
    QAction* presetsAction() const { return presets_; }

protected:
    // The plug-in's UI closes while the window it lives in still exists.
    void closeEvent(QCloseEvent* event) override;

private:
    void closePluginUi();

    Configuration* configuration_;
    Lv2MachineWindow model_;
    KnobPanelWidget* panel_ = nullptr;
    CLv2Gui* gui_ = nullptr;
    QAction* reset_ = nullptr;
    QAction* random_ = nullptr;
    QAction* presets_ = nullptr;
};

} // namespace vantor
