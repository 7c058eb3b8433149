#pragma once
#include <string>
#include <string_view>

namespace vantor {

// The file dialogs' filters, in the system's "Name|pattern|...||" form.
inline constexpr std::string_view SONG_FILTER = "Songs|*.vnt|Vantor Block|*.vnb|All|*.*||";
inline constexpr int BLOCK_FILTER_INDEX = 1;  // the "Vantor Block" entry: the command acts on a block file
inline constexpr std::string_view RECORD_FILTER = "Wav Files (*.wav)|*.wav|All Files (*.*)|*.*||";

// Whether `name` ends in `extension` (".vnt"), compared without regard to case.
bool hasExtension(std::string_view name, std::string_view extension);
// `name` with `extension` appended unless it already ends in it (without regard to case).
std::string withExtension(std::string_view name, std::string_view extension);
// `path` with "." + `extension` appended when its file name has no extension at all.
std::string withDefaultExtension(std::string_view path, std::string_view extension);

// A path cut at its last '/': `directory` is the part before it, `name` the part after. A path
// without one is all name, with `hasDirectory` false.
struct PathParts {
    std::string directory;
    std::string name;
    bool hasDirectory = false;
};
PathParts splitPath(std::string_view path);
// `directory` + '/' + `name`.
std::string joinPath(std::string_view directory, std::string_view name);
// A relative path made absolute against the working directory; an absolute one unchanged.
std::string absolutePath(std::string_view path);

// The name Save as proposes: the song's title with ".vnt". An empty title proposes `fileName`
// (".vnt" alone would be a hidden file), and a '/' in the title, which would name a directory,
// becomes '-'.
std::string proposedSongName(std::string_view title, std::string_view fileName);

} // namespace vantor
