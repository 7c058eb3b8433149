#pragma once
#include <functional>

#include "editor/main_window/song_window.h"

class QWidget;

namespace vantor {

class CCpuMonitorDlg;
class Song;

// The song commands' dialogs as the studio shows them, modal over the main window.
class SongDialogBoxes final : public SongDialogs {
public:
    // `monitor` is the main window's CPU monitor (may be null until it exists).
    SongDialogBoxes(QWidget* parent, Song& song, CCpuMonitorDlg* monitor = nullptr)
        : parent_(parent), song_(&song), monitor_(monitor) {}
    void setCpuMonitor(CCpuMonitorDlg* monitor) { monitor_ = monitor; }

    std::optional<FileChoice> chooseFile(const FileDialogRequest& request) override;
    void songProperties() override;
    void about(bool& showAtStartUp) override;
    void greetings() override;
    void showCpuMonitor() override;
    // The settings sheet, once the window gives it; true on OK.
    void setSettingsDialog(std::function<bool()> run) { settings_ = std::move(run); }
    bool hasSettingsDialog() const override { return static_cast<bool>(settings_); }
    bool settings() override { return settings_ && settings_(); }

private:
    QWidget* parent_;
    Song* song_;
    CCpuMonitorDlg* monitor_;
    std::function<bool()> settings_;
};

} // namespace vantor
