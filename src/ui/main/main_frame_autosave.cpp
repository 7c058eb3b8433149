// The main window's part in keeping unsaved changes: the title's mark, the autosave copy, and the
// recovery of a copy an earlier run left.
#include <QApplication>

#include "editor/autosave/recovery.h"
#include "ui/main/main_frame.h"

namespace vantor {

void CMainFrame::connectAutosave() {
    history_.addObserver([this](uint32_t) { showTitleMark(); });
}

void CMainFrame::showTitleMark() {
    if (history_.modified() == titleMarked_) return;
    titleMarked_ = history_.modified();
    updateTitle();
}

void CMainFrame::keepChangesSafe() {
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
    return recovered;
}

} // namespace vantor
