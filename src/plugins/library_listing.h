#pragma once
#include <string>
#include <vector>

namespace vantor {

// The plug-in libraries below a directory, in scanning order: first, depth first, those in its
// subdirectories whose names have no dot; then its own regular files ending in ".so". Names are taken in
// byte order within each directory. A missing or unreadable directory lists nothing. Symbolic links
// are followed; each real directory is listed once and each library file once, at the first path
// that reaches it, so links that lead back into a directory being listed are not followed again.
std::vector<std::string> listPluginLibraries(const std::string& directory);

// How a VST listing differs: a subdirectory whose name ends in ".vst" is a bundle and is visited too.
enum class LibraryKind { Native, Vst };

// The libraries below several directories in turn, each real directory and library file listed once
// over the whole list.
std::vector<std::string> listPluginLibraries(const std::vector<std::string>& directories, LibraryKind kind);

} // namespace vantor
