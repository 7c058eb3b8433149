/*
 * Works out the per-user and per-installation paths from environment variables, the password
 * database and the running executable's place. The base directories come first, and the named
 * defaults add a fixed ending to one of them. A base that cannot be found travels on as an empty
 * string, so callers test for empty before using a path. Nothing is cached, so a changed
 * environment shows at the next call.
 */
#include "config/default_directories.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vantor {

#if !defined(VANTOR_INSTALLED_PLUGINS_FROM_BIN) || !defined(VANTOR_BUILT_PLUGINS_FROM_BIN)
#error "the plug-in folder relative to the programs' folder comes from the build"
#endif

namespace {
// Keeps an unknown base from turning into a path at the root: with an empty base, "/.vst" gives ""
// and not "/.vst".
std::string under(const std::string& base, const char* rest) { return base.empty() ? std::string() : base + rest; }
} // namespace

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    // The record belongs to the C library and a later lookup may overwrite it, so the directory is
    // copied into the returned string at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir == '/') return entry->pw_dir;
    return {};
}

std::string dataHomeDirectory() {
    // A relative value is not a valid base directory and is ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
    return under(homeDirectory(), "/.local/share");
}

std::string stateHomeDirectory() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') return state;
    return under(homeDirectory(), "/.local/state");
}

std::string defaultAutosaveDirectory() { return under(stateHomeDirectory(), "/Vantor/autosave"); }

std::string executableDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        // readlink cuts a long path without an error and adds no terminating zero. A completely
        // filled buffer may therefore hold a cut path, and only a shorter result is accepted, with
        // its length given explicitly.
        if (static_cast<size_t>(n) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<size_t>(n));
            return path.substr(0, path.find_last_of('/'));
        }
        // The sizes tried run from 4096 by doubling to 65536; a path that fills even the last one
        // counts as unknown.
        if (buffer.size() >= (1u << 16)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

namespace {
std::string cacheFile(const char* name) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string base = cache && *cache == '/' ? std::string(cache) : under(homeDirectory(), "/.cache");
    return under(base, name);
}
} // namespace

std::string defaultScanCachePath() { return cacheFile("/Vantor/plugin-scan.cache"); }
std::string defaultVstScanCachePath() { return cacheFile("/Vantor/vst-scan.cache"); }
std::string defaultLv2ScanCachePath() { return cacheFile("/Vantor/lv2-scan.cache"); }

std::string defaultInstrumentDirectory() { return under(dataHomeDirectory(), "/Vantor/Instruments"); }
std::string defaultLv2PresetDirectory() { return under(dataHomeDirectory(), "/Vantor/LV2 Presets"); }
std::string defaultLv2FilesDirectory() { return under(dataHomeDirectory(), "/Vantor/LV2 Files"); }
std::string defaultSongDirectory() { return under(dataHomeDirectory(), "/Vantor/Songs"); }
std::string defaultTemplatePath() { return under(dataHomeDirectory(), "/Vantor/template.vnt"); }
std::string defaultVstDirectory() { return under(homeDirectory(), "/.vst"); }

std::string defaultPluginDirectory() {
    const std::string bin = executableDirectory();
    if (bin.empty()) return {};
    const auto installed = (std::filesystem::path(bin) / VANTOR_INSTALLED_PLUGINS_FROM_BIN).lexically_normal();
    const auto built = (std::filesystem::path(bin) / VANTOR_BUILT_PLUGINS_FROM_BIN).lexically_normal();
    std::error_code error;
    // The built folder is chosen only when it exists and the installed one does not. With neither
    // present the installed path is returned, so the result need not exist.
    return (std::filesystem::is_directory(installed, error) || !std::filesystem::is_directory(built, error)
                ? installed
                : built)
        .string();
}

std::string absoluteDirectory(const std::string& typed) {
    if (typed.empty()) return typed;
    std::filesystem::path path(typed);
    const std::string home = homeDirectory();
    // Only "~" alone or before a slash is expanded: with the home /home/me, "~/Songs" becomes
    // /home/me/Songs, while "~bob" stays an ordinary relative name.
    if (!home.empty() && (typed == "~" || typed.rfind("~/", 0) == 0)) path = home + typed.substr(1);
    std::error_code error;
    if (path.is_relative()) path = std::filesystem::absolute(path, error);
    if (error) return typed;
    std::string text = path.lexically_normal().string();
    // Normalising keeps a trailing slash, so "/a/b/" is shortened here to "/a/b"; the size test
    // leaves the root "/" whole.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool ensureDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    // The answer of create_directories is not used, since it is also false when the directory was
    // already there.
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

} // namespace vantor
