#pragma once
#include <cstdint>

namespace vantor {

class Player;
class Song;

// Play, Stop and Play Block. User-interface thread; the player's fields are the shared flags the
// audio thread reads.
class Transport {
public:
    Transport(Song& song, Player& player) : song_(song), player_(player) {}

    // Clears the Master's clip flag and plays from line 0 of the edit position.
    void play();
    // Stops; with `followSong` the edit position returns to where play started. Returns whether the
    // edit position moved (the sequencer and the view then show it).
    bool stop(bool followSong);
    // Plays the selected sequence positions only, from the lowest one. With no position selected,
    // the edit position is selected and plays alone.
    void playBlock();
    // The clip lamp was clicked: the Master's clip flag clears.
    void resetClip();

    bool playing() const;
    bool playingBlock() const;
    int32_t playStartPosition() const { return playStartPosition_; }

private:
    Song& song_;
    Player& player_;
    int32_t playStartPosition_ = 0;
};

} // namespace vantor
