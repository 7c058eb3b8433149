#pragma once
#include <string>
#include <vector>

namespace vantor {

// The plug-in libraries below a directory, in scanning order: first, depth first, those in its
// subdirectories whose names have no dot; then its own regular files ending in ".so". Names are taken in
// byte order within each directory. A missing or unreadable directory lists nothing; links that lead
// back into a directory being listed are not followed again.
std::vector<std::string> listPluginLibraries(const std::string& directory);

} // namespace vantor
