/*
 * Provides the Qt dialogs behind SettingsChoosers. Each function turns a cancelled dialog into an
 * empty optional and converts between Qt's types and the strings or packed colours its callers
 * use.
 */
#include "ui/settings/settings_choosers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "editor/settings/settings_pages.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/level_meter_widget.h"

namespace vantor {

namespace {

std::optional<std::string> chooseFolder(QWidget* parent, const std::string& start) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, DirectoryPage::BROWSER_TITLE,
                                                             QString::fromStdString(start), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}

std::optional<std::string> chooseBitmap(QWidget* parent, const std::string& start) {
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = SkinPage::BITMAP_FILTER;
    // Opens in the folder of the current bitmap: "/skins/a.bmp" gives "/skins", and a bare file
    // name gives ".".
    request.directory = start.empty() ? std::string() : QFileInfo(QString::fromStdString(start)).path().toStdString();
    request.proposedName = SkinPage::BITMAP_NAME;
    std::optional<FileChoice> choice = runFileDialog(parent, request);
    if (!choice) return std::nullopt;
    return choice->path;
}

std::optional<uint32_t> chooseColour(QWidget* parent, uint32_t bgr) {
    const QColor chosen = QColorDialog::getColor(configuredColour(bgr), parent);
    // A cancelled colour dialog returns an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    // Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
    return static_cast<uint32_t>(chosen.red() | chosen.green() << 8 | chosen.blue() << 16);
}

} // namespace

SettingsChoosers SettingsChoosers::system() { return {chooseFolder, chooseBitmap, chooseColour}; }

} // namespace vantor
