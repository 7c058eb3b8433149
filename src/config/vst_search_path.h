#pragma once
#include <string>
#include <vector>

namespace vantor {

// What decides where VST 2 libraries are looked for besides the "VstDir" setting.
struct VstSearchEnvironment {
    std::string lxvstPath;  // $LXVST_PATH, "" when unset
    std::string vstPath;    // $VST_PATH, "" when unset
    std::string home;       // the home directory, "" when unknown
};

// This process's environment and home directory.
VstSearchEnvironment processVstSearchEnvironment();

// The directories the VST catalogue scans, in order: the colon-separated list of LXVST_PATH, else of
// VST_PATH, else ~/.vst, ~/.lxvst, /usr/local/lib/vst, /usr/local/lib/lxvst, /usr/lib/vst,
// /usr/lib/lxvst; then `currentVstDir`, so that of two libraries of the same file name the one in the
// user's own directory is the one songs load. An empty or relative element of the lists, which would
// name a place below whatever directory the program started in, is left out, and a directory named
// twice is kept only at its last place (so the default "VstDir", ~/.vst, comes last).
std::vector<std::string> vstSearchDirectories(const std::string& currentVstDir, const VstSearchEnvironment& env);

} // namespace vantor
