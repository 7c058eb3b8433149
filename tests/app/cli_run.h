#pragma once
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/test_song.h"

namespace vantor {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the built vantor-cli with the arguments (already quoted for the shell). Its settings, caches
// and data live in the directory (xdg/config, xdg/cache, xdg/data), not in the user's; it looks for
// VST plug-ins in `vstPath` and LV2 bundles in `lv2Path` (by default the directory's "vst" and "lv2",
// not the system's places). It runs in `workingDirectory` when one is given.
inline CliRun cli(const test::TempDir& dir, const std::string& arguments, std::string vstPath = {},
                  const std::string& workingDirectory = {}, std::string lv2Path = {},
                  const std::string& environment = {}) {
    const std::string errFile = dir.file("stderr.txt");
    const std::string xdg = dir.file("xdg");
    if (vstPath.empty()) vstPath = dir.file("vst");
    if (lv2Path.empty()) lv2Path = dir.file("lv2");
    const std::string command = (workingDirectory.empty() ? "" : "cd '" + workingDirectory + "' && ") + "LXVST_PATH='" + vstPath + "' LV2_PATH='" + lv2Path + "' XDG_CONFIG_HOME='" + xdg + "/config' XDG_CACHE_HOME='" + xdg +
                                "/cache' XDG_DATA_HOME='" + xdg + "/data' " + environment + " '" + VANTOR_CLI_PATH + "' " + arguments +
                                " 2>'" + errFile + "'";
    CliRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto err = test::readFile(errFile);
    run.err.assign(err.begin(), err.end());
    return run;
}

} // namespace vantor
