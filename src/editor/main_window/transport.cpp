/*
 * Drives the player from the edit position and remembers that position at each start, so that a
 * later stop can put it back. Block playing first starts the player like normal playing, then
 * redirects it to the lowest flagged sequence position.
 */
#include "editor/main_window/transport.h"

#include "engine/song/master.h"
#include "engine/player/player.h"
#include "engine/song/song.h"

namespace vantor {

void Transport::play() {
    resetClip();
    player_.start(0);
    playStartPosition_ = song_.editPosition;
}

bool Transport::stop(bool followSong) {
    player_.stop();
    if (!followSong || song_.editPosition == playStartPosition_) return false;
    song_.editPosition = playStartPosition_;
    return true;
}

void Transport::playBlock() {
    player_.stop();
    player_.start(0);
    playStartPosition_ = song_.editPosition;
    int32_t first = 0;
    while (first < MAX_SEQUENCE && !song_.playOrderSelected[first]) ++first;
    // No flag was found. The flag set here stays in the song afterwards.
    if (first == MAX_SEQUENCE) {
        first = song_.editPosition;
        song_.playOrderSelected[first] = 1;
    }
    // With positions 3 and 5 flagged, first is 3 and the pattern is playOrder[3].
    // playStartPosition_ still holds the edit position, not 3, so stop returns there.
    player_.position = first;
    player_.pattern = song_.playOrder[first];
    player_.playBlock = true;
}

void Transport::resetClip() {
    // The cast gives null when slot 0 holds no Master, and nothing is cleared.
    if (auto* master = dynamic_cast<Master*>(song_.machine(0))) master->clipped = false;
}

bool Transport::playing() const { return player_.playing; }

bool Transport::playingBlock() const { return player_.playBlock; }

} // namespace vantor
