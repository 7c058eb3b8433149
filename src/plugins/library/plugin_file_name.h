#pragma once
#include <cstddef>

namespace vantor {

// Plug-in libraries are looked up by their file name in lower case (ASCII letters only).
void lowerCaseInPlace(char* text);

} // namespace vantor
