#include "editor/main_window/lifecycle.h"

#include "config/configuration.h"
#include "editor/main_window/audio_session.h"
#include "engine/system/messages.h"

namespace vantor {

void startUp(Configuration& configuration, AudioSession& audio, StartUpSteps& steps) {
    // The studio reads them before its window is placed; a first run has none.
    if (!configuration.settingsRead) configuration.readSettings();
    if (configuration.settingsFound || steps.settingsDialog()) {
        steps.loadSkins();
        audio.setAudioEnabled(true);
    }
    steps.showWrapAround(configuration.wrapAround);
    steps.scanPlugins();
    if (configuration.showAboutAtStartUp) steps.showAbout();
}

bool confirmQuit(MessageSink& messages) {
    return messages.show("Are you sure?", "Quit Vantor", MessageStyle::YesNo, MessageIcon::Question) ==
           MessageButton::Yes;
}

} // namespace vantor
