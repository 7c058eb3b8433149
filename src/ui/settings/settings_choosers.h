#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vantor {

// The system dialogs the settings pages open: the folder browser, the bitmap file dialog and the
// colour chooser. Each is modal over the given parent and empty when cancelled. Tests answer them.
struct SettingsChoosers {
    std::function<std::optional<std::string>(QWidget* parent, const std::string& start)> folder;
    std::function<std::optional<std::string>(QWidget* parent, const std::string& start)> bitmap;
    std::function<std::optional<uint32_t>(QWidget* parent, uint32_t bgr)> colour;

    // Qt's own folder, file and colour dialogs.
    static SettingsChoosers system();
};

} // namespace vantor
