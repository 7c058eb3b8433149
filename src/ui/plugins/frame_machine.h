#pragma once
#include <QMainWindow>
#include <cstdint>
#include <memory>

#include "editor/plugin_windows/native_machine_window.h"

class QAction;

namespace vantor {

class Configuration;
class KnobPanelWidget;
class ParameterEdits;
class PluginMachine;
class Song;

// A native plug-in's parameter window: the knob panel under the menus "Machine" (the plug-in's
// command, "About this machine") and "Parameters" (Reset, Random, the preset dialog). Modeless; it
// deletes itself when closed. User-interface thread.
class CFrameMachine final : public QMainWindow {
    Q_OBJECT
public:
    CFrameMachine(Song& song, Configuration& configuration, int32_t slot, PluginMachine& machine,
                  ParameterEdits& edits, QWidget* parent = nullptr);

    NativeMachineWindow& model() { return model_; }
    KnobPanelWidget& panel() const { return *panel_; }
    QAction* commandAction() const { return command_; }
    QAction* aboutAction() const { return about_; }
    QAction* resetAction() const { return reset_; }
    QAction* randomAction() const { return random_; }
    QAction* presetsAction() const { return presets_; }

    void runCommand();
    void showAbout();
    void resetParameters();
    void randomParameters();
    void openPresetDialog();

private:
    void createMenus();

    Configuration* configuration_;
    NativeMachineWindow model_;
    KnobPanelWidget* panel_ = nullptr;
    QAction* command_ = nullptr;
    QAction* about_ = nullptr;
    QAction* reset_ = nullptr;
    QAction* random_ = nullptr;
    QAction* presets_ = nullptr;
};

} // namespace vantor
