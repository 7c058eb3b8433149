#pragma once
#include <string>

namespace vantor {

class Song;

// "[" + fileName + "] Vantor Modular Music Creation Studio".
std::string mainWindowTitle(const Song& song);

} // namespace vantor
