#pragma once
#include <optional>
#include <string>

namespace vantor {

// What the song commands ask of the main window (CMainFrame implements it). User-interface thread.
class SongWindow {
public:
    virtual ~SongWindow() = default;
    virtual void closeParameterWindows() = 0;
    // The song was replaced: the instrument and machine selectors are refilled; the tempo and
    // ticks-per-beat displays, the sequencer display, the wave editor and the sequence list refreshed.
    virtual void songReplaced() = 0;
    virtual void redrawFull() = 0;
    virtual void setTitle(const std::string& title) = 0;
    // A passing word in the status bar ("Song Saved").
    virtual void showStatus(const std::string& text) = 0;
    // The skin bitmaps are loaded again from the Configuration's skin settings.
    virtual void reloadSkins() = 0;
};

enum class FileDialogKind { Open, Save };

// A file dialog as the commands describe it; the filter is in the system's "Name|pattern|...||" form.
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string filter;
    std::string directory;         // where it starts; empty: the working directory
    std::string proposedName;      // save dialogs
    std::string defaultExtension;  // without the dot; appended to a name that has none
    bool confirmOverwrite = false;
};

struct FileChoice {
    std::string path;
    int filterIndex = 0;  // the filter entry chosen, from 0
};

// The dialogs the commands open. Each is modal and returns when it closed.
class SongDialogs {
public:
    virtual ~SongDialogs() = default;
    // Empty when the dialog was cancelled.
    virtual std::optional<FileChoice> chooseFile(const FileDialogRequest& request) = 0;
    virtual void songProperties() = 0;
    // The about box; its "Show at start-up" box shows and sets `showAtStartUp`.
    virtual void about(bool& showAtStartUp) = 0;
    virtual void greetings() = 0;
    virtual void showCpuMonitor() = 0;
    // The settings dialog; true on OK. Until it exists the command stays disabled.
    virtual bool hasSettingsDialog() const { return false; }
    virtual bool settings() { return false; }
};

} // namespace vantor
