#pragma once
#include <QFileDialog>
#include <functional>
#include <optional>
#include <string>

#include "editor/main_window/song_window.h"

namespace vantor {

// The sample-open dialog: Qt's own file dialog (so that every change of the selected file reaches
// the preview), set up as the wave "Load" command asks, telling `preview` of each file selected.
class CWavFileDlg final : public QFileDialog {
    Q_OBJECT
public:
    CWavFileDlg(QWidget* parent, const FileDialogRequest& request, std::function<void(const std::string&)> preview);

    // Runs the dialog modally: the chosen file's path in the file system's encoding, or nothing.
    std::optional<std::string> choose();

private:
    std::function<void(const std::string&)> preview_;
};

} // namespace vantor
