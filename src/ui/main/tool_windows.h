#pragma once
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

#include "editor/main_window/main_window_context.h"
#include "ui/plugins/parameter_window_table.h"

class QAction;
class QMainWindow;
class QUrl;
class QWidget;

namespace vantor {

class CCpuMonitorDlg;
class CEditorView;
class CInstrumentEditorDlg;
class CMidiMonitorDlg;
class CSubMarco;
class UndoHistory;

// The main window's tool windows: the instrument and wave editors, the CPU and MIDI monitors, the
// manual, the sample-open dialog of "Load" and the plug-ins' parameter windows. User-interface
// thread.
class ToolWindows final {
public:
    // `undo` and `redo` are the main window's actions, which parameter windows pass their keys to.
    ToolWindows(QMainWindow& window, const StudioContext& context, UndoHistory& history, CEditorView& view,
                QAction& undo, QAction& redo);

    CInstrumentEditorDlg& instrumentEditor() { return *instrumentEditor_; }
    CSubMarco& waveEditor() { return *waveEditor_; }
    CCpuMonitorDlg& cpuMonitor() { return *cpuMonitor_; }
    CMidiMonitorDlg& midiMonitor() { return *midiMonitor_; }

    // "Edit", F10 and the tool bar: the instrument editor comes up. "Wave Ed": the wave editor on the
    // current instrument and layer.
    void showInstrumentEditor();
    void showWaveEditor();
    // The wave editor shows the current instrument and layer anew, staying hidden when it is.
    void showCurrentLayer();
    // Both editors show the current instrument and layer anew (after a load).
    void refreshInstrumentEditors();
    // "Load": a sample into the current instrument's layer through the sample-open dialog; true when
    // one loaded.
    bool loadWave();

    // F1: the manual in the desktop's viewer, or in a window of the studio's own when the desktop
    // opens none; "Help failed" when there is no manual to show.
    void setManualPath(const QString& path) { manualPath_ = path; }
    void showHelp();
    // How the desktop is asked to open the manual (tests give their own).
    void setUrlOpener(std::function<bool(const QUrl&)> open) { openUrl_ = std::move(open); }
    QWidget* manualWindow() const { return manualWindow_; }

    // The machine in `slot` for editing: a built-in machine's modal dialog (none for the Dummy), or
    // the plug-in's parameter window, brought to the front when it is open already.
    void openParameterWindow(int32_t slot);
    // A machine an undo or redo took out of the song keeps no window.
    void closeWindowsOfRemovedMachines();
    // The open plug-in parameter windows.
    ParameterWindowTable& parameterWindows() { return parameterWindows_; }
    // A parameter window closes with Esc and passes Undo and Redo to the main window's history.
    void passKeysOfTheMainWindow(QWidget& window);

private:
    QMainWindow& window_;
    const StudioContext& context_;
    UndoHistory& history_;
    CEditorView& view_;
    QAction& undo_;
    QAction& redo_;
    CInstrumentEditorDlg* instrumentEditor_ = nullptr;
    CCpuMonitorDlg* cpuMonitor_ = nullptr;
    CMidiMonitorDlg* midiMonitor_ = nullptr;
    CSubMarco* waveEditor_ = nullptr;
    QString manualPath_;
    std::function<bool(const QUrl&)> openUrl_;
    QPointer<QWidget> manualWindow_;
    ParameterWindowTable parameterWindows_;  // last: its windows close before the rest goes
};

} // namespace vantor
