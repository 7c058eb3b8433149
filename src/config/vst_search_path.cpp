/*
 * Works out the ordered list of folders to scan for VST libraries. One source supplies the base
 * list, the user's own directory is appended, and repeated names are then thinned out. The
 * environment is read in a separate step, so the list depends on the arguments alone.
 */
#include "config/vst_search_path.h"

#include <algorithm>
#include <cstdlib>

#include "config/default_directories.h"

namespace vantor {

namespace {
const char* DEFAULT_HOME_DIRS[] = {"/.vst", "/.lxvst"};
const char* DEFAULT_SYSTEM_DIRS[] = {"/usr/local/lib/vst", "/usr/local/lib/lxvst", "/usr/lib/vst", "/usr/lib/lxvst"};

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void addAbsolute(std::vector<std::string>& out, const std::string& directory) {
    if (!directory.empty() && directory.front() == '/') out.push_back(directory);
}

void addList(std::vector<std::string>& out, const std::string& list) {
    size_t start = 0;
    // `end` is clamped to the size, so the last element is handled like the others and `start`
    // then passes the size. "/a::b" is cut into "/a", "" and "b", of which "/a" is kept.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(':', start), list.size());
        addAbsolute(out, list.substr(start, end - start));
        start = end + 1;
    }
}
} // namespace

VstSearchEnvironment processVstSearchEnvironment() {
    return {environmentText("LXVST_PATH"), environmentText("VST_PATH"), homeDirectory()};
}

std::vector<std::string> vstSearchDirectories(const std::string& currentVstDir, const VstSearchEnvironment& env) {
    std::vector<std::string> out;
    // The choice rests on the variable being non-empty, not on what is kept of it: with LXVST_PATH
    // set to "plugins", VST_PATH and the defaults are still passed over.
    if (!env.lxvstPath.empty()) {
        addList(out, env.lxvstPath);
    } else if (!env.vstPath.empty()) {
        addList(out, env.vstPath);
    } else {
        if (!env.home.empty())
            for (const char* d : DEFAULT_HOME_DIRS) addAbsolute(out, env.home + d);
        for (const char* d : DEFAULT_SYSTEM_DIRS) out.push_back(d);
    }
    if (!currentVstDir.empty()) out.push_back(currentVstDir);
    // A directory named twice counts at its last place, where its libraries take precedence.
    std::vector<std::string> once;
    // An entry stays only if no equal text follows it, so /a, /b, /a becomes /b, /a.
    for (size_t i = 0; i < out.size(); ++i)
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, out.end(), out[i]) == out.end())
            once.push_back(out[i]);
    return once;
}

} // namespace vantor
