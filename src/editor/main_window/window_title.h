#pragma once
#include <string>

namespace vantor {

class Song;

// "[" + fileName + "] Vantor Modular Music Creation Studio", with a "*" in front while the song
// holds unsaved changes.
std::string mainWindowTitle(const Song& song, bool modified = false);

} // namespace vantor
