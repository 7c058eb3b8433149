#include "app/studio/studio_start_up.h"

#include "app/core/studio.h"
#include "config/configuration.h"
#include "editor/studio/lifecycle.h"
#include "editor/song/song_commands.h"
#include "ui/main/main_frame.h"
#include "ui/main/tempo_bar.h"

namespace vantor {

namespace {

class FrameStartUp final : public StartUpSteps {
public:
    FrameStartUp(CMainFrame& frame, Studio& studio) : frame_(frame), studio_(studio) {}
    // The settings dialog comes with its own part of the studio. Until then a first run takes the
    // defaults with ALSA Output as the output, the driver that dialog would be used to choose, so
    // that the studio sounds (its own settings dialog opens when the view first takes the focus).
    bool settingsDialog() override {
        studio_.configuration().selectDriver(1);
        return true;
    }
    void loadSkins() override { frame_.reloadSkins(); }
    void showWrapAround(bool on) override { frame_.tempoBar().showWrapAround(on); }
    void scanPlugins() override { studio_.buildCatalogue(); }
    void showAbout() override { frame_.songCommands().about(); }

private:
    CMainFrame& frame_;
    Studio& studio_;
};

} // namespace

void startStudio(CMainFrame& frame, Studio& studio, const std::string& songPath) {
    FrameStartUp steps(frame, studio);
    startUp(studio.configuration(), frame.audio(), steps);
    // A recovered song is what the user was working on: it takes the place of the one named.
    if (frame.offerRecovery() || songPath.empty()) return;
    frame.songCommands().openSong(songPath);
}

} // namespace vantor
