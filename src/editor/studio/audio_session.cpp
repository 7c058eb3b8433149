/*
 * Starts and stops the configured audio driver and keeps two flags in step with it: audioEnabled
 * here and audioAttached in the song. ensureAudio prepares the driver and ends in enableOutput;
 * shutdown goes through disableOutput. The driver is fetched from the configuration on each call,
 * so none is held here.
 */
#include "editor/studio/audio_session.h"

#include <chrono>
#include <thread>

#include "audio/audio_driver.h"
#include "config/configuration.h"
#include "engine/player.h"
#include "engine/song.h"

namespace vantor {

AudioSession::AudioSession(Song& song, Player& player, Configuration& configuration, std::function<void(int)> pause)
    : song_(song), player_(player), configuration_(configuration), pause_(std::move(pause)) {
    if (!pause_) pause_ = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

void AudioSession::ensureAudio(void* window) {
    if (!audioEnabled) return;
    // Cleared during the setup: if the focus returns while Configure has its dialog open, the
    // nested call leaves at the check above.
    audioEnabled = false;
    AudioDriver& driver = configuration_.currentDriver();
    if (!driver.Initialized()) driver.Initialize(window, &Player::work, &player_);
    if (!driver.Configured()) {
        driver.Configure();
        audioEnabled = true;
    }
    enableOutput();
}

bool AudioSession::enableOutput() {
    // The driver's thread may call the player as soon as it starts.
    song_.audioAttached = true;
    audioEnabled = configuration_.currentDriver().Enable(true);
    if (!audioEnabled) song_.audioAttached = false;
    return audioEnabled;
}

void AudioSession::disableOutput() {
    audioEnabled = false;
    configuration_.currentDriver().Enable(false);
    // Cleared after the driver is told to stop, the reverse of the order in enableOutput.
    song_.audioAttached = false;
}

void AudioSession::viewDestroyed() {
    AudioDriver& driver = configuration_.currentDriver();
    if (driver.Initialized()) driver.Reset();
}

void AudioSession::shutdown() {
    configuration_.writeSettings();
    player_.stop();
    disableOutput();
    pause_(256);
}

} // namespace vantor
