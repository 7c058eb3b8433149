// What the machine view asks of the main window.
#include "ui/dialogs/cpu_monitor_dialog.h"
#include "ui/main/main_frame.h"

namespace vantor {

void CMainFrame::showStatusText(const std::string& text) { setStatusText(QString::fromStdString(text)); }

void CMainFrame::machinesChanged() {
    refillMachineSelector();
    cpuMonitor_->refill();
}

void CMainFrame::pauseAudio() {
    audioBeforePause_ = output_.audioEnabled;
    output_.disable();
}

void CMainFrame::resumeAudio() { output_.resume(audioBeforePause_); }

} // namespace vantor
