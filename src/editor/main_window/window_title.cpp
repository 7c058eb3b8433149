/*
 * Builds the main window's caption from the song's file name, reading no further than the name's
 * fixed buffer.
 */
#include "editor/main_window/window_title.h"

#include <cstring>

#include "engine/song/song.h"

namespace vantor {

std::string mainWindowTitle(const Song& song, bool modified) {
    const std::string name(song.fileName, strnlen(song.fileName, sizeof song.fileName));
    return (modified ? "*[" : "[") + name + "] Vantor Modular Music Creation Studio";
}

} // namespace vantor
