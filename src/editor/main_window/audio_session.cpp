/*
 * Ties the sound output and MIDI devices to the life of the main view: focus starts them, quitting
 * stops them, and the view's end resets the driver. The wish to run and the running state share
 * one flag in AudioSwitch, which ensureAudio reads, clears and lets enable() set again.
 */
#include "editor/main_window/audio_session.h"

#include <chrono>
#include <thread>

#include "audio/audio_driver.h"
#include "config/configuration.h"
#include "editor/main_window/audio_switch.h"
#include "engine/player/player.h"
#include "midi/midi_input.h"

namespace vantor {

AudioSession::AudioSession(AudioSwitch& output, Player& player, Configuration& configuration,
                           std::function<void(int)> pause)
    : output_(output), player_(player), configuration_(configuration), pause_(std::move(pause)) {
    if (!pause_) pause_ = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

bool AudioSession::audioEnabled() const { return output_.audioEnabled; }

void AudioSession::setAudioEnabled(bool meantToRun) { output_.audioEnabled = meantToRun; }

void AudioSession::ensureAudio(void* window) {
    if (!output_.audioEnabled) return;
    // Cleared before the driver's dialogs can appear, so a focus change during them returns at the
    // check above instead of starting a second round.
    output_.audioEnabled = false;
    AudioDriver& driver = configuration_.currentDriver();
    if (!driver.Initialized()) driver.Initialize(window, &Player::work, &player_);
    if (!driver.Configured()) driver.Configure();
    output_.enable();
    configuration_.midiInput().open();
}

void AudioSession::quit() {
    output_.disable();
    configuration_.midiInput().close();
}

void AudioSession::viewDestroyed() {
    AudioDriver& driver = configuration_.currentDriver();
    if (driver.Initialized()) driver.Reset();
}

void AudioSession::shutdown() {
    configuration_.writeSettings();
    player_.stop();
    output_.disable();
    pause_(256);
}

} // namespace vantor
