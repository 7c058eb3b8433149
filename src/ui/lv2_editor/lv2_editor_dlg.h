#pragma once
#include <QMainWindow>
#include <cstdint>

#include "editor/lv2_window/lv2_machine_window.h"

class QAction;

namespace vantor {

class Configuration;
class KnobPanelWidget;
class Lv2Machine;
class ParameterEdits;
class Song;

// An LV2 machine's parameter window: the knob panel over the plug-in's controls under the menu
// "Parameters" (Reset, Random, the preset dialog). Modeless; it deletes itself when closed.
// User-interface thread.
class CLv2EditorDlg final : public QMainWindow {
    Q_OBJECT
public:
    CLv2EditorDlg(Song& song, Configuration& configuration, int32_t slot, Lv2Machine& machine, ParameterEdits& edits,
                  QWidget* parent = nullptr);

    Lv2MachineWindow& model() { return model_; }
    KnobPanelWidget& panel() const { return *panel_; }
    QAction* resetAction() const { return reset_; }
    QAction* randomAction() const { return random_; }

    void resetParameters();
    void randomParameters();

private:
    Configuration* configuration_;
    Lv2MachineWindow model_;
    KnobPanelWidget* panel_ = nullptr;
    QAction* reset_ = nullptr;
    QAction* random_ = nullptr;
};

} // namespace vantor
