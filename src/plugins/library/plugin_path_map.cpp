/*
 * Keeps one map per plug-in kind behind a single mutex and looks paths up by lower-case file name.
 * Only `find` triggers the delayed filling; `size` and `entries` show what is there so far.
 */
#include "plugins/library/plugin_path_map.h"

#include "plugins/library/plugin_file_name.h"

namespace vantor {

// "/opt/vst/Echo.SO" gives "echo.so"; a path ending in '/' gives an empty key, which `add`
// ignores.
std::string PluginPathMap::keyOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    std::string key(slash == std::string_view::npos ? path : path.substr(slash + 1));
    lowerCaseInPlace(key.data());
    return key;
}

void PluginPathMap::add(const std::string& path, PluginKind kind) {
    std::string key = keyOf(path);
    if (key.empty()) return;
    std::lock_guard guard(mutex_);
    (kind == PluginKind::Native ? native_ : vst_)[std::move(key)] = path;
}

std::string PluginPathMap::find(std::string_view fileName, PluginKind kind) const {
    if (fileName.empty() || fileName.find('/') != std::string_view::npos) return {};
    // Must come before the lock: the filling may call `add`, which takes the same mutex.
    if (fill_) std::call_once(filled_, fill_);
    const std::string key = keyOf(fileName);
    std::lock_guard guard(mutex_);
    const auto it = paths(kind).find(key);
    return it == paths(kind).end() ? std::string() : it->second;
}

size_t PluginPathMap::size() const {
    std::lock_guard guard(mutex_);
    return native_.size() + vst_.size();
}

std::map<std::string, std::string> PluginPathMap::entries(PluginKind kind) const {
    std::lock_guard guard(mutex_);
    return paths(kind);
}

} // namespace vantor
