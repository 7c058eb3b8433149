/*
 * Handles paths and file names as plain text; only absolutePath asks the system, for the working
 * directory. The two extension helpers differ: withExtension insists on one ending, so "a.wav"
 * with ".vnt" becomes "a.wav.vnt", while withDefaultExtension leaves a name with a dot alone and
 * takes its extension without one.
 */
#include "editor/song/file_names.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace vantor {

bool hasExtension(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size()) return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char can hold, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string withExtension(std::string_view name, std::string_view extension) {
    std::string result(name);
    if (!hasExtension(name, extension)) result += extension;
    return result;
}

std::string withDefaultExtension(std::string_view path, std::string_view extension) {
    std::string result(path);
    // Only the file name is searched, so "/a.b/take" with "wav" still becomes "/a.b/take.wav".
    if (splitPath(path).name.find('.') == std::string::npos) {
        result += '.';
        result += extension;
    }
    return result;
}

PathParts splitPath(std::string_view path) {
    PathParts parts;
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        parts.name = path;
        return parts;
    }
    // For "/song.vnt" the directory is empty but hasDirectory is true, and joinPath puts the same
    // path together again.
    parts.directory = path.substr(0, slash);
    parts.name = path.substr(slash + 1);
    parts.hasDirectory = true;
    return parts;
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    path += '/';
    path += name;
    return path;
}

std::string absolutePath(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        // A buffer that is too small is doubled until it reaches 1 MiB. Past that, or on another
        // error, the path comes back still relative.
        if (errno != ERANGE || buffer.size() >= (1u << 20)) return std::string(path);
        buffer.resize(buffer.size() * 2);
    }
    return joinPath(buffer.data(), path);
}

std::string proposedSongName(std::string_view title, std::string_view fileName) {
    if (title.empty()) return std::string(fileName);
    std::string name(title);
    std::replace(name.begin(), name.end(), '/', '-');
    return name + ".vnt";
}

} // namespace vantor
