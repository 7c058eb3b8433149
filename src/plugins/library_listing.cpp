/*
 * Walks directory trees and collects the ".so" files in them, along with the directories it
 * declined to enter and why. One Lister serves the whole list of roots, so its sets of visited
 * directories and files span all of them. In each directory the subdirectories are walked before
 * its own files are taken, both in sorted order, so the result does not depend on readdir order.
 */
#include "plugins/library_listing.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace vantor {

namespace {
// Roots are at depth 0. A directory at depth 32 still lists its own files, but its subdirectories
// are recorded as skipped.
constexpr int MAX_DEPTH = 32;

// With anyCase only the name is folded, so the suffix must be given in lower case. A name equal to
// the suffix does not match: ".so" alone is no library.
bool endsWith(const std::string& name, std::string_view suffix, bool anyCase) {
    if (name.size() <= suffix.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [&](char s, char n) { return s == (anyCase ? lower(n) : n); });
}

// Why a subdirectory is not entered; null when it is.
const char* skipReason(const std::string& name) {
    if (name.front() == '.') return "hidden directory";
    if (endsWith(name, ".vst3", true)) return "VST 3 bundle";
    if (endsWith(name, ".lv2", true)) return "LV2 bundle";
    if (endsWith(name, ".clap", true)) return "CLAP bundle";
    return nullptr;
}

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
    void list(const std::string& directory, int depth) {
        struct stat self {};
        if (stat(directory.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return;
        // Identity is device and inode, not path, which is what ends a symbolic link cycle.
        if (!directories_.insert({self.st_dev, self.st_ino}).second) return;
        const std::string prefix = directory.back() == '/' ? directory : directory + "/";
        const std::vector<std::string> names = sortedNames(directory);
        for (const std::string& name : names) {
            struct stat st {};
            if (stat((prefix + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
            if (const char* reason = skipReason(name))
                out.skipped.push_back({prefix + name, reason});
            else if (depth == MAX_DEPTH)
                out.skipped.push_back({prefix + name, "nested too deep"});
            else
                list(prefix + name, depth + 1);
        }
        for (const std::string& name : names) {
            struct stat st {};
            // The insert comes last so that an identity is remembered only for a file that is
            // really listed.
            if (endsWith(name, ".so", false) && stat((prefix + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                libraries_.insert({st.st_dev, st.st_ino}).second)
                out.libraries.push_back(prefix + name);
        }
    }

    LibraryListing out;

private:
    FileIds directories_;
    FileIds libraries_;
};
} // namespace

LibraryListing listPluginLibraries(const std::vector<std::string>& directories) {
    Lister lister;
    for (const std::string& directory : directories)
        if (!directory.empty()) lister.list(directory, 0);
    // A member is not moved implicitly on return; without std::move the vectors would be copied.
    return std::move(lister.out);
}

} // namespace vantor
