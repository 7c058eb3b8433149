/*
 * Sets up the parts a running studio is made of and takes them down again. The song is built from
 * the machine factory and the settings, the player is built on that song, and `newSong` runs once
 * all of them exist.
 */
#include "config/studio.h"

#include "engine/player.h"
#include "engine/song.h"
#include "machines/builtin_effects.h"
#include "machines/dummy.h"
#include "sampler/resampler.h"
#include "sampler/sampler.h"

namespace vantor {

MachineFactory studioMachineFactory() {
    MachineFactory factory;  // the Master
    factory.add(MACHINE_SAMPLER, buildSampler);
    factory.add(MACHINE_VANTOSC, buildBuiltin<VantOsc>);
    factory.add(MACHINE_DISTORTION, buildBuiltin<Distortion>);
    factory.add(MACHINE_DELAY, buildBuiltin<Delay>);
    factory.add(MACHINE_FILTER_2P, buildBuiltin<Filter2p>);
    factory.add(MACHINE_GAINER, buildBuiltin<Gainer>);
    factory.add(MACHINE_FLANGER, buildBuiltin<Flanger>);
    factory.add(MACHINE_DUMMY, buildDummy);
    return factory;
}

Studio::Studio(MessageSink& messages) : messages_(&messages), factory_(studioMachineFactory()) {
    song_ = std::make_unique<Song>(factory_, settings_, messages);
    player_ = std::make_unique<Player>(*song_);
    resampler_ = std::make_unique<Resampler>();
    song_->newSong();
}

Studio::~Studio() {
    // The player works on the song by reference, so it is stopped while the song still exists.
    player_->stop();
    song_.reset();
    player_.reset();
    resampler_.reset();
}

} // namespace vantor
