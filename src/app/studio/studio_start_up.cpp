#include "app/studio/studio_start_up.h"

#include "app/core/long_lived_objects.h"
#include "config/configuration.h"
#include "editor/main_window/lifecycle.h"
#include "editor/song/song_commands.h"
#include "ui/main/main_frame.h"
#include "ui/main/tempo_bar.h"

namespace vantor {

namespace {

class FrameStartUp final : public StartUpSteps {
public:
    FrameStartUp(CMainFrame& frame, Studio& studio) : frame_(frame), studio_(studio) {}
    // A first run: the settings sheet, proposing ALSA Output so that OK makes the studio sound.
    bool settingsDialog() override { return frame_.runSettings(true); }
    void loadSkins() override { frame_.reloadSkins(); }
    void showWrapAround(bool on) override { frame_.bars().tempoBar().showWrapAround(on); }
    void scanPlugins() override { studio_.buildCatalogueInBackground(); }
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
    if (frame.offerRecovery()) return;
    if (songPath.empty() || !frame.songCommands().openSong(songPath)) frame.songCommands().startWithNewSong();
}

} // namespace vantor
