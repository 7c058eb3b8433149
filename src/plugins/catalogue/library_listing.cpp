/*
 * Walks the given directories depth first and collects ".so" files and the directories it did not
 * enter. One Lister serves all starting directories, so its sets of device and inode numbers
 * remove duplicates across the whole call. Each directory is read and sorted once, then passed
 * over twice: subdirectories first, files second.
 */
#include "plugins/catalogue/library_listing.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace vantor {

namespace {
// Starting directories have depth 0, so files at depth 32 are still listed while subdirectories
// found there are skipped.
constexpr int MAX_DEPTH = 32;

bool endsWith(const std::string& name, std::string_view suffix, bool anyCase) {
    // A name that is nothing but the suffix, such as ".so", does not count. With anyCase only the
    // name is lowered, so the suffix must be given in lower case.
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

// A directory's entries that may be a subdirectory or a library, in byte order, each with what
// `stat` says of it (symbolic links followed): one call per entry.
struct Entry {
    std::string name;
    struct stat st;
};

std::vector<Entry> candidates(const std::string& prefix) {
    std::vector<Entry> entries;
    DIR* dir = opendir(prefix.c_str());
    if (!dir) return entries;
    while (const dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // Only entries known to be regular files are dropped by name here. Links and entries of
        // unknown type need stat to tell what they are.
        if (name == "." || name == ".." || (e->d_type == DT_REG && !endsWith(name, ".so", false))) continue;
        Entry entry{std::move(name), {}};
        // A link whose target is gone fails stat and is left out.
        if (stat((prefix + entry.name).c_str(), &entry.st) == 0) entries.push_back(std::move(entry));
    }
    closedir(dir);
    // readdir gives no fixed order; sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

using FileIds = std::set<std::pair<dev_t, ino_t>>;

class Lister {
public:
    // `known`: what stat said of the directory, when its parent's listing asked already.
    void list(const std::string& directory, int depth, const struct stat* known = nullptr) {
        struct stat self {};
        if (known) self = *known;
        else if (stat(directory.c_str(), &self) != 0) return;
        if (!S_ISDIR(self.st_mode)) return;
        // Recorded before descending, so a link back to a directory still being listed ends here
        // instead of recursing.
        if (!directories_.insert({self.st_dev, self.st_ino}).second) return;
        const std::string prefix = directory.back() == '/' ? directory : directory + "/";
        const std::vector<Entry> entries = candidates(prefix);
        for (const auto& [name, st] : entries) {
            if (!S_ISDIR(st.st_mode)) continue;
            if (const char* reason = skipReason(name))
                out.skipped.push_back({prefix + name, reason});
            else if (depth == MAX_DEPTH)
                out.skipped.push_back({prefix + name, "nested too deep"});
            else
                list(prefix + name, depth + 1, &st);
        }
        // The insert comes last in the condition, so only files that qualify are recorded as seen.
        for (const auto& [name, st] : entries)
            if (S_ISREG(st.st_mode) && endsWith(name, ".so", false) && libraries_.insert({st.st_dev, st.st_ino}).second)
                out.libraries.push_back(prefix + name);
    }

    LibraryListing out;

private:
    FileIds directories_;
    FileIds libraries_;
};
} // namespace

LibraryListing listPluginLibraries(const std::vector<std::string>& directories) {
    Lister lister;
    // Empty names are left out because list() looks at the last character of the name.
    for (const std::string& directory : directories)
        if (!directory.empty()) lister.list(directory, 0);
    return std::move(lister.out);
}

} // namespace vantor
