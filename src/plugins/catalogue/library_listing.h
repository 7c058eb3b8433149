#pragma once
#include <string>
#include <vector>

namespace vantor {

// A directory below a plug-in directory that the listing did not enter, and why.
struct SkippedDirectory {
    std::string path;
    std::string reason;
};

struct LibraryListing {
    std::vector<std::string> libraries;
    std::vector<SkippedDirectory> skipped;
};

// The plug-in libraries below directories, in scanning order: for each directory, first, depth
// first, those in its subdirectories; then its own regular files ending in ".so". Names are taken in
// byte order within each directory. Hidden subdirectories (a leading dot) and bundles of other
// plug-in formats (".vst3", ".lv2", ".clap") are not entered and are listed as skipped. A missing or
// unreadable directory lists nothing. Symbolic links are followed; each real directory and each
// library file is listed once over the whole list, at the first path that reaches it, so links that
// lead back into a directory being listed are not followed again.
LibraryListing listPluginLibraries(const std::vector<std::string>& directories);
inline LibraryListing listPluginLibraries(const std::string& directory) {
    return listPluginLibraries(std::vector<std::string>{directory});
}

} // namespace vantor
