#pragma once
#include <optional>

#include "editor/song/song_window.h"

class QWidget;

namespace vantor {

// Runs the file dialog a command describes, modal over `parent`, with the filter translated to Qt's
// syntax. Empty when cancelled. The path is in the file system's encoding.
std::optional<FileChoice> runFileDialog(QWidget* parent, const FileDialogRequest& request);

} // namespace vantor
