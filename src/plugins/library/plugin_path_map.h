#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace vantor {

// The kind a library was found to be: a library is only ever loaded as that kind.
enum class PluginKind { Native, Vst };

// Where the plug-in libraries the catalogue found live, for each kind: key = the library's file name
// (the part of its path after the last '/') in lower case, value = the full path as found. Entries
// are added or overwritten by each scan and never removed, so a song naming a library that has since
// gone still resolves to its old path (and then fails to load). A song loads only libraries found
// here, as the kind they were found to be. Safe to use from several threads.
class PluginPathMap {
public:
    // The key of a path or file name.
    static std::string keyOf(std::string_view path);

    // Records `path` under its key for its kind, replacing an earlier path of the same file name.
    void add(const std::string& path, PluginKind kind);
    // `fill` runs once, before the first look-up, so that the map is filled only when a song first
    // names a library. It may add entries but may not look any up. Set it before any look-up.
    void fillBeforeFirstLookUp(std::function<void()> fill) { fill_ = std::move(fill); }

    // The path recorded for a file name of that kind in any case, or "" when there is none. A name
    // holding a '/' is never found: keys are bare file names.
    std::string find(std::string_view fileName, PluginKind kind) const;
    size_t size() const;
    // A copy of the entries of a kind, for listing.
    std::map<std::string, std::string> entries(PluginKind kind) const;

private:
    const std::map<std::string, std::string>& paths(PluginKind kind) const {
        return kind == PluginKind::Native ? native_ : vst_;
    }

    std::function<void()> fill_;
    mutable std::once_flag filled_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> native_;
    std::map<std::string, std::string> vst_;
};

} // namespace vantor
