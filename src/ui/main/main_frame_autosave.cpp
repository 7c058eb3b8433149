// The main window's part in keeping unsaved changes: the title's mark, the autosave copy, and the
// recovery of a copy an earlier run left.
#include <QApplication>

#include "editor/autosave/recovery.h"
#include "ui/main/main_frame.h"

namespace vantor {

void CMainFrame::keepChangesSafe() {
    if (changes_->modified() != titleMarked_) {
        titleMarked_ = changes_->modified();
        updateTitle();
    }
    const bool modalOpen = QApplication::activeModalWidget() != nullptr;
    if (autosave_->tick(Autosave::Clock::now(), modalOpen) == Autosave::Outcome::Failed)
        setStatusText(QString::fromStdString(autosave_->failureText()));
}

bool CMainFrame::offerRecovery() {
    const bool recovered = vantor::offerRecovery(autosaveStore_, context_.messages,
                                                 [this](const std::string& path, const AutosaveInfo& info) {
                                                     return commands_->recoverSong(path, info);
                                                 });
    if (recovered) autosave_->adopted();
    titleMarked_ = changes_->modified();
    updateTitle();
    return recovered;
}

} // namespace vantor
