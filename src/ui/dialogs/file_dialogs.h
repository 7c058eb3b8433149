#pragma once
#include <functional>
#include <optional>
#include <string>

#include "editor/song/song_window.h"

class QWidget;

namespace vantor {

// Runs the file dialog a command describes, modal over `parent`, with the filter translated to Qt's
// syntax. Empty when cancelled. The path is in the file system's encoding. `selected`, when given,
// hears every file the user selects while the dialog is open (a preview).
std::optional<FileChoice> runFileDialog(QWidget* parent, const FileDialogRequest& request,
                                        const std::function<void(const std::string&)>& selected = {});

} // namespace vantor
