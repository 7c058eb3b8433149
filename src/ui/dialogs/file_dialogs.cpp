/*
 * Turns a request into a configured Qt file dialog, runs it, and converts the outcome to a path
 * and a filter index. The filter list returned by the setup step is kept so that the filter chosen
 * by the user can be traced back to its position.
 */
#include "ui/dialogs/file_dialogs.h"

#include <QFile>
#include <QFileDialog>

#include "editor/song/file_filter.h"

namespace vantor {

QStringList prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    // Qt's own dialog everywhere: the same on every desktop, and one that tests can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    QStringList filters;
    for (const std::string& f : qtFilterList(request.filter)) filters << QString::fromStdString(f);
    dialog.setNameFilters(filters);
    // The directory is in the file system's encoding while the proposed name is UTF-8, so the two
    // are decoded differently.
    if (!request.directory.empty()) dialog.setDirectory(QFile::decodeName(request.directory.c_str()));
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.proposedName.empty()) dialog.selectFile(QString::fromUtf8(request.proposedName.c_str()));
    return filters;
}

std::optional<FileChoice> runFileDialog(QWidget* parent, const FileDialogRequest& request,
                                        const std::function<void(const std::string&)>& selected) {
    QFileDialog dialog(parent);
    const QStringList filters = prepareFileDialog(dialog, request);
    // The callback is captured by reference, which holds because the connection ends with the
    // local dialog.
    if (selected)
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                         [&selected](const QString& path) { selected(QFile::encodeName(path).toStdString()); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    FileChoice choice;
    choice.path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    // A filter that is not found gives -1, which becomes index 0.
    choice.filterIndex = std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
    return choice;
}

} // namespace vantor
