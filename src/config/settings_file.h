#pragma once
#include <string>
#include <string_view>

#include "config/memory_settings.h"

namespace vantor {

// The settings text: one section per key path, one line per value.
//   [Software\Zarvo\Vantor\CurrentVersion]
//   KeyboardMode=dword:00000000
//   WrapAround=hex:01
//   SongDir="/home/me/Songs"
// Reading is forgiving: lines it does not understand are skipped, the rest is kept.
void parseSettingsText(std::string_view text, SettingsSections& sections);
std::string formatSettingsText(const SettingsSections& sections);

// $XDG_CONFIG_HOME/Zarvo/Vantor.conf, or ~/.config/Zarvo/Vantor.conf when the variable is unset
// or empty; empty when neither is known.
std::string defaultSettingsPath();

// The settings kept in a file: loaded once at construction (a missing or unreadable file is an empty
// store), written whole on `commit`, atomically through a temporary file and a rename.
class FileSettings final : public MemorySettings {
public:
    explicit FileSettings(std::string path);
    bool commit() override;
    const std::string& path() const { return path_; }

    static constexpr size_t MAX_FILE_BYTES = 1 << 20;

private:
    std::string path_;
};

} // namespace vantor
