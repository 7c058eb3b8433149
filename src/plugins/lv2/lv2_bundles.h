#pragma once
#include <string>
#include <vector>

namespace vantor {

// The directories LV2 bundles are searched in: those of `lv2Path` (LV2_PATH, ':'-separated) when it
// is set and not empty, else ~/.lv2, /usr/local/lib/lv2 and /usr/lib/lv2 (`home` null or empty
// leaves out the first).
std::vector<std::string> lv2SearchDirectories(const char* lv2Path, const char* home);
// The same from this process's environment.
std::vector<std::string> processLv2SearchDirectories();
// The directories joined with ':', as lilv takes a search path.
std::string lv2SearchPath(const std::vector<std::string>& directories);

// Every bundle in the directories: each subdirectory holding a manifest.ttl, in name order within
// its directory, each path once.
std::vector<std::string> listLv2Bundles(const std::vector<std::string>& directories);

} // namespace vantor
