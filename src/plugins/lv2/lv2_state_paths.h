#pragma once
#include <string>
#include <string_view>

namespace vantor {

// How the files a plug-in keeps are named in its state (map-path) and where it makes new ones
// (make-path). A file inside the song's folder is named relative to that folder, so a song moved
// together with its files still finds them; any other file keeps its absolute path. New files go
// into "<song name> files/<machine name>/" beside the song, or, for a song without a file, into
// "<machine name>/" under the folder for unsaved songs' files.
class Lv2StatePaths {
public:
    // Absolute paths only, new files under `unsavedFolder` (bytes that stay in memory).
    Lv2StatePaths() = default;
    // `songPath`: the song file the state is written to or read from (empty: none); `owner`: the
    // machine's name; `unsavedFolder`: where new files of a song without a file go.
    Lv2StatePaths(const std::string& songPath, const std::string& owner, const std::string& unsavedFolder);

    // The name stored for `absolute`: relative to the song's folder when inside it, else the path
    // itself (lexically normalised). A relative path is returned as it is.
    std::string abstractPath(std::string_view absolute) const;
    // The absolute path a stored name stands for: a relative one under the song's folder (the
    // unsaved songs' folder without one). Empty stays empty.
    std::string absolutePath(std::string_view stored) const;
    // The absolute path of a new file or folder the plug-in names by `relative`, kept inside the
    // folder of new files (".." and a leading '/' cannot leave it); its parent folders are created.
    // Empty when they cannot be.
    std::string makePath(std::string_view relative) const;

    const std::string& songFolder() const { return songFolder_; }
    const std::string& newFilesFolder() const { return newFilesFolder_; }

private:
    std::string songFolder_;      // absolute, normalised, without a trailing '/'; empty: no song file
    std::string unsavedFolder_;
    std::string newFilesFolder_;
};

} // namespace vantor
