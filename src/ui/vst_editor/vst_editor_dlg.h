#pragma once
#include <QMainWindow>
#include <cstdint>

#include "editor/vst_editor/vst_machine_window.h"
#include "editor/vst_editor/vst_plugin_controls.h"

class QAction;
class QLabel;
class QSplitter;

namespace vantor {

class CDefaultVstGui;
class CVstGui;
class Configuration;
class KnobPanelWidget;
class ParameterEdits;
class Song;
class VstPlugin;

// A VST machine's parameter window: under the menu "Parameters" ("Reset Parameters", which does
// nothing here, "Random Parameters", "Open Presets Dialog"), a splitter with the plug-in's own editor
// (or the knob panel, with a note where the window system cannot host the editor) on the left and
// the generic form on the right. Keys in the left pane play the machine. Modeless; it deletes itself
// when closed, closing the plug-in's editor first. User-interface thread.
class CVstEditorDlg final : public QMainWindow {
    Q_OBJECT
public:
    CVstEditorDlg(Song& song, Configuration& configuration, int32_t slot, VstPlugin& plugin, ParameterEdits& edits,
                  QWidget* parent = nullptr);
    ~CVstEditorDlg() override;

    VstMachineWindow& model() { return model_; }
    CDefaultVstGui& form() const { return *form_; }
    // The left pane: the editor pane or the knob panel, whichever the window shows (null otherwise;
    // the editor pane goes when the window closes).
    CVstGui* editorPane() const { return editor_; }
    KnobPanelWidget* knobPanel() const { return knobs_; }
    QLabel* note() const { return note_; }
    QWidget* leftPane() const;
    QAction* resetAction() const { return reset_; }
    QAction* randomAction() const { return random_; }
    QAction* presetsAction() const { return presets_; }

    void randomParameters();
    void openPresetDialog();
    // Shows the plug-in's values anew (after pattern tweaks, presets and random values).
    void refreshParameters();

    // The window system can host plug-in editors (X11 through the xcb platform).
    static bool canHostEditors();

protected:
    // Closing a window takes its native windows away at once: the editor closes first.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void createMenus();
    QWidget* createLeftPane();
    void fitToPanes();
    void focusLeftPane();
    void closeEditor();
    bool leftPaneHasFocus() const;

    Configuration* configuration_;
    VstPluginControls controls_;
    VstMachineWindow model_;
    QSplitter* splitter_ = nullptr;
    QWidget* left_ = nullptr;
    CVstGui* editor_ = nullptr;
    KnobPanelWidget* knobs_ = nullptr;
    QLabel* note_ = nullptr;
    CDefaultVstGui* form_ = nullptr;
    QAction* reset_ = nullptr;
    QAction* random_ = nullptr;
    QAction* presets_ = nullptr;
};

} // namespace vantor
