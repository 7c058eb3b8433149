/*
 * Sets up Qt's file dialog for samples, passes the current file to a callback while the user
 * browses, and returns the path that was accepted.
 */
#include "ui/wave/wav_file_dialog.h"

#include <QHeaderView>
#include <QTreeView>

#include "ui/dialogs/file_dialogs.h"

namespace vantor {

CWavFileDlg::CWavFileDlg(QWidget* parent, const FileDialogRequest& request,
                         std::function<void(const std::string&)> preview)
    : QFileDialog(parent), preview_(std::move(preview)) {
    setObjectName("CWavFileDlg");
    prepareFileDialog(*this, request);
    // Wide enough for sample names, with every column of the detail view legible.
    resize(820, 460);
    // The detail view is found by Qt's internal object name, so the column setup is skipped if no
    // such child exists.
    if (auto* details = findChild<QTreeView*>("treeView")) {
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < details->header()->count(); ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        // Calling an empty std::function would throw, so a dialog without a preview is allowed for
        // here.
        if (preview_) preview_(QFile::encodeName(path).toStdString());
    });
}

std::optional<std::string> CWavFileDlg::choose() {
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(selectedFiles().front()).toStdString();
}

} // namespace vantor
