/*
 * Keeps `audioEnabled` and the song's `audioAttached` in step with the driver, attaching the song
 * before output starts and detaching it after output stops.
 */
#include "editor/main_window/audio_switch.h"

#include "audio/audio_driver.h"
#include "config/configuration.h"
#include "editor/audio/driver_message_filter.h"
#include "engine/song/song.h"

namespace vantor {

bool AudioSwitch::enable() {
    AudioDriver& driver = configuration_->currentDriver();
    song_->audioAttached = true;  // before the feeding thread can call the Player
    audioEnabled = driver.Enable(true);
    if (!audioEnabled) song_->audioAttached = false;
    else if (driverMessages_) driverMessages_->rearm();
    return audioEnabled;
}

void AudioSwitch::disable() {
    audioEnabled = false;
    configuration_->currentDriver().Enable(false);
    song_->audioAttached = false;
}

void AudioSwitch::resume(bool wasEnabled) {
    if (!wasEnabled) return;
    // Only the wish is restored here; AudioSession::ensureAudio needs it set to initialise the
    // driver at the next focus.
    if (!configuration_->currentDriver().Initialized()) {
        audioEnabled = true;
        return;
    }
    enable();
}

} // namespace vantor
