#include "config/studio.h"

#include "engine/player.h"
#include "engine/song.h"

namespace vantor {

MachineFactory studioMachineFactory() {
    MachineFactory factory;  // the Master
    return factory;
}

Studio::Studio(MessageSink& messages) : messages_(&messages), factory_(studioMachineFactory()) {
    song_ = std::make_unique<Song>(factory_, settings_, messages);
    player_ = std::make_unique<Player>(*song_);
    song_->newSong();
}

Studio::~Studio() {
    player_->stop();
    song_.reset();
    player_.reset();
}

} // namespace vantor
