/*
 * Walks plug-in directories and collects the paths of their shared libraries. Both public
 * functions use one Lister for the whole call; its sets of device and inode numbers recognise a
 * directory or file again under another name or link, across all the starting directories.
 */
#include "plugins/library_listing.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace vantor {

namespace {
constexpr int MAX_DEPTH = 32;

// The length must be that of the suffix. The name has to be longer than it, so a file called just
// ".so" does not match.
bool endsWith(const std::string& name, const char* suffix, size_t length) {
    return name.size() > length && name.compare(name.size() - length, length, suffix) == 0;
}

// readdir gives no fixed order, so the sort is what makes the scanning order repeatable.
std::vector<std::string> sortedNames(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

using FileIds = std::set<std::pair<dev_t, ino_t>>;

class Lister {
public:
    explicit Lister(LibraryKind kind) : kind_(kind) {}

    void list(const std::string& directory, int depth) {
        struct stat self {};
        // stat follows links, so a link to a directory counts as one. Starting directories have
        // depth 0, and those deeper than 32 are passed over.
        if (depth > MAX_DEPTH || stat(directory.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return;
        // Recorded before going down, so a link back to a directory still being listed ends here.
        if (!directories_.insert({self.st_dev, self.st_ino}).second) return;
        const std::string prefix = directory.back() == '/' ? directory : directory + "/";
        const std::vector<std::string> names = sortedNames(directory);
        for (const std::string& name : names) {
            struct stat st {};
            if (visitable(name) && stat((prefix + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                list(prefix + name, depth + 1);
        }
        for (const std::string& name : names) {
            struct stat st {};
            if (endsWith(name, ".so", 3) && stat((prefix + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                libraries_.insert({st.st_dev, st.st_ino}).second)
                out.push_back(prefix + name);
        }
    }

    std::vector<std::string> out;

private:
    // Either kind enters names without a dot. For Vst, "Synth.vst" is entered as well, but
    // "Synth.old" and ".synth.vst" are not.
    bool visitable(const std::string& name) const {
        return name.find('.') == std::string::npos || (kind_ == LibraryKind::Vst && name.front() != '.' && endsWith(name, ".vst", 4));
    }

    LibraryKind kind_;
    FileIds directories_;
    FileIds libraries_;
};
} // namespace

std::vector<std::string> listPluginLibraries(const std::string& directory) {
    return listPluginLibraries(std::vector<std::string>{directory}, LibraryKind::Native);
}

std::vector<std::string> listPluginLibraries(const std::vector<std::string>& directories, LibraryKind kind) {
    Lister lister(kind);
    for (const std::string& directory : directories)
        if (!directory.empty()) lister.list(directory, 0);
    // A returned member is not moved by itself; without std::move the list would be copied.
    return std::move(lister.out);
}

} // namespace vantor
