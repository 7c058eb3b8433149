#include "app/studio/studio_start_up.h"

#include "app/core/studio.h"
#include "config/configuration.h"
#include "editor/studio/lifecycle.h"
#include "files/song_file.h"
#include "ui/main/main_frame.h"
#include "ui/main/tempo_bar.h"

namespace vantor {

namespace {

class FrameStartUp final : public StartUpSteps {
public:
    FrameStartUp(CMainFrame& frame, Studio& studio) : frame_(frame), studio_(studio) {}
    // The settings dialog comes with its own part of the studio; until then a first run takes the
    // defaults.
    bool settingsDialog() override { return true; }
    void loadSkins() override {}
    void showWrapAround(bool on) override { frame_.tempoBar().showWrapAround(on); }
    void scanPlugins() override { studio_.buildCatalogue(); }
    void showAbout() override {}

private:
    CMainFrame& frame_;
    Studio& studio_;
};

} // namespace

void startStudio(CMainFrame& frame, Studio& studio, const std::string& songPath) {
    FrameStartUp steps(frame, studio);
    startUp(studio.configuration(), frame.audio(), steps);
    if (songPath.empty()) return;
    // The output has not started yet, so the song can be replaced directly.
    if (openSong(studio.song(), studio.player(), songPath)) {
        const size_t slash = songPath.find_last_of('/');
        if (slash != std::string::npos)
            studio.configuration().setCurrentDirectory(Configuration::SONGS, songPath.substr(0, slash));
    }
    frame.showWholeSong();
}

} // namespace vantor
