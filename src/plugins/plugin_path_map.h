#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace vantor {

// Where the plug-in libraries the catalogue found live: key = the library's file name (the part of
// its path after the last '/') in lower case, value = the full path as found. Entries are added or
// overwritten by each scan and never removed, so a song naming a library that has since gone still
// resolves to its old path (and then fails to load). A song loads only libraries found here.
// Safe to use from several threads.
class PluginPathMap {
public:
    // The key of a path or file name.
    static std::string keyOf(std::string_view path);

    // Records `path` under its key, replacing an earlier path of the same file name.
    void add(const std::string& path);
    // `fill` runs once, before the first look-up, so that the map is filled only when a song first
    // names a library. It may add entries but may not look any up. Set it before any look-up.
    void fillBeforeFirstLookUp(std::function<void()> fill) { fill_ = std::move(fill); }

    // The path recorded for a file name in any case, or "" when there is none. A name holding a '/'
    // is never found: keys are bare file names.
    std::string find(std::string_view fileName) const;
    size_t size() const;
    // A copy of every entry, for listing.
    std::map<std::string, std::string> entries() const;

private:
    std::function<void()> fill_;
    mutable std::once_flag filled_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> paths_;
};

} // namespace vantor
