#pragma once
#include <string>

namespace vantor {

// Where the directories live when no setting names them:
//   "Instruments", "Songs"  $XDG_DATA_HOME/Vantor/Instruments and .../Songs (~/.local/share without it)
//   "Plugins"              the example plug-ins' folder, found from the running executable: where an
//                          install puts it (bin/../lib/vantor/plugins), or else where the build
//                          tree has it (build/bin/../plugins)
//   "Vst"                  ~/.vst
// Empty when the place cannot be known (no home directory, no executable path).
std::string homeDirectory();
std::string dataHomeDirectory();
std::string executableDirectory();
std::string defaultInstrumentDirectory();
std::string defaultSongDirectory();
std::string defaultPluginDirectory();
std::string defaultVstDirectory();
// The song New starts from when the user saved one: $XDG_DATA_HOME/Vantor/template.vnt.
std::string defaultTemplatePath();

// Where the plug-in scan remembers what it found: $XDG_CACHE_HOME/Vantor/plugin-scan.cache
// (~/.cache without it), and the VST scan: .../Vantor/vst-scan.cache.
std::string defaultScanCachePath();
std::string defaultVstScanCachePath();
std::string defaultLv2ScanCachePath();
// Where the ".prs" preset files of LV2 plug-ins are kept.
std::string defaultLv2PresetDirectory();
// Where LV2 plug-ins of a song without a file make new files: $XDG_DATA_HOME/Vantor/LV2 Files.
std::string defaultLv2FilesDirectory();

// Where the studio keeps copies of unsaved songs: $XDG_STATE_HOME/Vantor/autosave
// (~/.local/state without it).
std::string stateHomeDirectory();
std::string defaultAutosaveDirectory();

// A directory typed by the user as an absolute path: "~" and "~/..." are under the home directory, a
// relative path is taken from the working directory now; "." and ".." parts are resolved by name.
// Empty stays empty.
std::string absoluteDirectory(const std::string& typed);

// Creates a directory and its parents when missing; true when it exists afterwards.
bool ensureDirectory(const std::string& path);

} // namespace vantor
