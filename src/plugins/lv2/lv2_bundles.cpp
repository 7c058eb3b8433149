/*
 * Works out where LV2 bundles are looked for and which directories there are bundles. The search
 * list comes from a path variable or from built-in defaults, and can be joined again into one
 * string or scanned for bundles. Nothing is cached, so each call reads the environment or the disk
 * anew.
 */
#include "plugins/lv2/lv2_bundles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace vantor {

std::vector<std::string> lv2SearchDirectories(const char* lv2Path, const char* home) {
    std::vector<std::string> out;
    if (lv2Path && *lv2Path) {
        std::string rest = lv2Path;
        // Empty entries are dropped: "/a::/b" gives "/a" and "/b". A value of ":" alone gives an
        // empty list, not the defaults.
        for (size_t at = 0; at <= rest.size();) {
            const size_t end = std::min(rest.find(':', at), rest.size());
            if (end > at) out.push_back(rest.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }
    if (home && *home) out.push_back(std::string(home) + "/.lv2");
    out.push_back("/usr/local/lib/lv2");
    out.push_back("/usr/lib/lv2");
    return out;
}

std::vector<std::string> processLv2SearchDirectories() {
    return lv2SearchDirectories(std::getenv("LV2_PATH"), std::getenv("HOME"));
}

std::string lv2SearchPath(const std::vector<std::string>& directories) {
    std::string path;
    for (const std::string& d : directories) path += (path.empty() ? "" : ":") + d;
    return path;
}

std::vector<std::string> listLv2Bundles(const std::vector<std::string>& directories) {
    std::vector<std::string> bundles;
    std::set<std::string> seen;
    for (const std::string& directory : directories) {
        std::error_code error;
        std::vector<std::string> here;
        // A directory that cannot be opened sets the error and yields no items.
        for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
            std::error_code e;
            if (item.is_directory(e) && std::filesystem::is_regular_file(item.path() / "manifest.ttl", e))
                here.push_back(item.path().string());
        }
        std::sort(here.begin(), here.end());
        // Paths are compared as text, and the first directory to supply one fixes its place.
        for (std::string& b : here)
            if (seen.insert(b).second) bundles.push_back(std::move(b));
    }
    return bundles;
}

} // namespace vantor
