/*
 * Translates between the file names stored in a plug-in's state and real paths, and picks where
 * its new files go. The constructor settles the folders once; the methods then work on path text,
 * and only makePath touches the disk.
 */
#include "plugins/lv2/lv2_state_paths.h"

#include <filesystem>
#include <system_error>

namespace vantor {

namespace fs = std::filesystem;

namespace {

// A path without "." and ".." parts and without a trailing '/'.
std::string normal(const fs::path& path) {
    // Works on the text alone and does not resolve symbolic links: "/a/./b/../c/" becomes "/a/c".
    // The root "/" keeps its slash.
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// A file name made of a machine's name: no '/', never "." or "..".
std::string folderName(const std::string& name) {
    std::string safe = name;
    for (char& c : safe)
        if (c == '/' || c == '\0') c = '_';
    if (safe.empty() || safe == "." || safe == "..") safe = "plug-in";
    return safe;
}

} // namespace

Lv2StatePaths::Lv2StatePaths(const std::string& songPath, const std::string& owner, const std::string& unsavedFolder)
    : unsavedFolder_(unsavedFolder.empty() ? std::string() : normal(unsavedFolder)) {
    const std::string machine = folderName(owner);
    if (!songPath.empty()) {
        std::error_code error;
        const fs::path song = fs::absolute(songPath, error);
        if (!error) {
            // For "/m/one.song" and the machine "Bass" this gives "/m" and "/m/one files/Bass".
            songFolder_ = normal(song.parent_path());
            newFilesFolder_ = normal(fs::path(songFolder_) / (folderName(song.stem().string()) + " files") / machine);
        }
    }
    // Also reached when the song's path could not be made absolute.
    if (newFilesFolder_.empty() && !unsavedFolder_.empty())
        newFilesFolder_ = normal(fs::path(unsavedFolder_) / machine);
}

std::string Lv2StatePaths::abstractPath(std::string_view absolute) const {
    const fs::path path(absolute);
    if (!path.is_absolute()) return std::string(absolute);
    const std::string whole = normal(path);
    if (songFolder_.empty() || songFolder_ == "/") return whole;
    // The slash after the folder must match as well: with "/m", "/m/a.wav" becomes "a.wav" but
    // "/m2/a.wav" stays whole.
    if (whole.size() > songFolder_.size() && whole.compare(0, songFolder_.size(), songFolder_) == 0 &&
        whole[songFolder_.size()] == '/')
        return whole.substr(songFolder_.size() + 1);
    return whole;
}

std::string Lv2StatePaths::absolutePath(std::string_view stored) const {
    if (stored.empty()) return {};
    const fs::path path(stored);
    if (path.is_absolute()) return normal(path);
    const std::string& base = songFolder_.empty() ? unsavedFolder_ : songFolder_;
    if (base.empty()) return std::string(stored);
    return normal(fs::path(base) / path);
}

std::string Lv2StatePaths::makePath(std::string_view relative) const {
    if (newFilesFolder_.empty()) return {};
    // Only the parts that go down: a name cannot climb out of the folder of new files.
    fs::path inside;
    for (const fs::path& part : fs::path(relative).lexically_normal().relative_path()) {
        // At the top ".." has nothing to remove, so "../../x/y" ends up as "x/y".
        if (part == "..") inside = inside.has_parent_path() ? inside.parent_path() : fs::path();
        else if (part != "." && !part.empty()) inside /= part;
    }
    // Names such as "." or ".." leave nothing over.
    if (inside.empty()) inside = "file";
    const fs::path whole = fs::path(newFilesFolder_) / inside;
    std::error_code error;
    fs::create_directories(whole.parent_path(), error);
    // The folder being there decides, not the error from creating it. The last part of the path is
    // left for the plug-in to create.
    if (!fs::is_directory(whole.parent_path(), error)) return {};
    return whole.string();
}

} // namespace vantor
