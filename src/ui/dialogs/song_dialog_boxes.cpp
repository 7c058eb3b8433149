/*
 * Opens the song commands' dialogs: the modal ones live on the stack for one exec call, while the
 * CPU monitor is an existing window that is only brought forward.
 */
#include "ui/dialogs/song_dialog_boxes.h"

#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/cpu_monitor_dialog.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/greetings_dialog.h"
#include "ui/dialogs/song_properties_dialog.h"

namespace vantor {

std::optional<FileChoice> SongDialogBoxes::chooseFile(const FileDialogRequest& request) {
    return runFileDialog(parent_, request);
}

void SongDialogBoxes::songProperties() {
    CSongPropertiesDlg dialog(*song_, parent_);
    dialog.exec();
}

void SongDialogBoxes::about(bool& showAtStartUp) {
    CAboutDlg dialog(parent_, &showAtStartUp);
    // The result of exec is ignored because the dialog has already written the flag.
    dialog.exec();
}

void SongDialogBoxes::greetings() {
    CGreetingsDlg dialog(parent_);
    dialog.exec();
}

void SongDialogBoxes::showCpuMonitor() {
    if (!monitor_) return;
    monitor_->show();
    // show does nothing for a monitor already open, so it is also raised and activated.
    monitor_->raise();
    monitor_->activateWindow();
}

} // namespace vantor
