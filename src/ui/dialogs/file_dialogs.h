#pragma once
#include <functional>
#include <optional>
#include <string>

#include "editor/main_window/song_window.h"

class QFileDialog;
#include <QStringList>
class QWidget;

namespace vantor {

// Runs the file dialog a command describes, modal over `parent`, with the filter translated to Qt's
// syntax. Empty when cancelled. The path is in the file system's encoding. `selected`, when given,
// hears every file the user selects while the dialog is open (a preview).
// Sets a dialog up as a command describes it (Qt's own dialog, the filter in Qt's syntax, the
// directory, suffix and proposed name); returns the filters in order.
QStringList prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

std::optional<FileChoice> runFileDialog(QWidget* parent, const FileDialogRequest& request,
                                        const std::function<void(const std::string&)>& selected = {});

} // namespace vantor
