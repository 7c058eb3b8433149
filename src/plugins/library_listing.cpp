#include "plugins/library_listing.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace vantor {

namespace {
constexpr int MAX_DEPTH = 32;

bool endsWithSo(const std::string& name) {
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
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

using Visited = std::set<std::pair<dev_t, ino_t>>;

void list(const std::string& directory, int depth, Visited& visited, std::vector<std::string>& out) {
    struct stat self {};
    if (depth > MAX_DEPTH || stat(directory.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return;
    if (!visited.insert({self.st_dev, self.st_ino}).second) return;
    const std::string prefix = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    const std::vector<std::string> names = sortedNames(directory);
    for (const std::string& name : names) {
        struct stat st {};
        if (name.find('.') == std::string::npos && stat((prefix + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            list(prefix + name, depth + 1, visited, out);
    }
    for (const std::string& name : names) {
        struct stat st {};
        if (endsWithSo(name) && stat((prefix + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            out.push_back(prefix + name);
    }
    visited.erase({self.st_dev, self.st_ino});
}
} // namespace

std::vector<std::string> listPluginLibraries(const std::string& directory) {
    std::vector<std::string> out;
    if (directory.empty()) return out;
    Visited visited;
    list(directory, 0, visited, out);
    return out;
}

} // namespace vantor
